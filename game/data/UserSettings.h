#pragma once
#include <string>

class UserRecordStore;

/// The player's flags and this install's draw: sound, vibration, the answered
/// rating popup, and the stage type and experiment group fixed once per install.
class UserSettings {
public:
    /// Reads the flags, each with its default when absent.
    void Load(const UserRecordStore& records);
    /// Fixes the experiment group and the stage type from the remote configuration
    /// unless the store holds them, stores them, and answers the debug text.
    std::string DrawPlayerConfig(UserRecordStore& records);

    int sound = 1;
    int vibration = 1;
    int rate = 0;
    int stageType = 0;
    std::string ab_experiment_group;
};
