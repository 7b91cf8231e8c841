#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace eng {

/// Integer and text values under text keys, kept in a SQLite file.
/// Every write is committed at once (WAL); Flush() checkpoints the log into the
/// main file so a flushed write survives a kill at any moment.
class SettingsStore {
public:
    /// Opens (or creates) the store. A file that is not a readable database is
    /// moved aside as "<file>.damaged-<time>" and a fresh store starts.
    explicit SettingsStore(std::filesystem::path file);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// The store the running game uses; set by whoever owns it (the engine).
    static SettingsStore* Current();
    static void SetCurrent(SettingsStore* store);

    void SetInt(std::string_view key, long long value);
    long long GetInt(std::string_view key, long long fallback = 0) const;
    void SetString(std::string_view key, std::string_view value);
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    void Flush();

    const std::filesystem::path& File() const { return file_; }
    bool IsOpen() const { return db_ != nullptr; }

private:
    bool Open();
    void MoveAside(std::string_view why);
    struct Value {
        bool isInt = false;
        long long i = 0;
        std::string s;
    };
    std::optional<Value> Read(std::string_view key) const;
    void Write(std::string_view key, const Value& v);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
};

}  // namespace eng
