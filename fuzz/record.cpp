// The save-record reader: stored text (Base64 of the encrypted JSON) to a
// record, through a real store. The first byte picks the record kind and
// whether the rest is stored text as found on disk, or plain JSON that is
// encrypted with the build's key first, so the decoder behind the cipher is
// reached too.
#include <memory>
#include <string>

#include "engine/store/SettingsStore.h"
#include "fuzz/FuzzSupport.h"
#include "game/data/AES256Cipher.h"
#include "game/data/UserRecordStore.h"
#include "game/data/UserRecords.h"

namespace {

eng::SettingsStore& Store() {
    static std::unique_ptr<eng::SettingsStore> store = [] {
        fuzz::QuietLog();
        auto s = std::make_unique<eng::SettingsStore>(fuzz::ScratchDir() / "settings.db");
        eng::SettingsStore::SetCurrent(s.get());
        return s;
    }();
    return *store;
}

template <class R>
void Check(UserRecordStore& records, const std::string& stored) {
    eng::SettingsStore& s = Store();
    s.DeleteAll();
    s.SetString("Record", stored);
    R record;
    if (records.Load("Record", record) != UserRecordStore::Loaded::Read) return;
    // What was read saves and reads back as the same record.
    const std::string json = ToJson(record);
    if (!records.Save("Record", record)) __builtin_trap();
    R again;
    if (records.Load("Record", again) != UserRecordStore::Loaded::Read) __builtin_trap();
    if (ToJson(again) != json) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t how = data[0];
    std::string rest(fuzz::Text(data + 1, size - 1));
    if (how & 0x10) rest = AES256Cipher::AES_encrypt(rest, UserRecordStore::key);
    UserRecordStore records;
    switch (how & 0x3) {
        case 0:
            Check<UserData>(records, rest);
            break;
        case 1:
            Check<UserItemData>(records, rest);
            break;
        case 2:
            Check<UserBaseItemData>(records, rest);
            break;
        default:
            Check<UserRewardStepData>(records, rest);
    }
    return 0;
}
