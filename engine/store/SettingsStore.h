#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;

namespace eng {

/// Integer and text values under text keys, kept in a SQLite file.
/// Every write is committed at once (WAL); Flush() checkpoints the log into the
/// main file so a flushed write survives a kill at any moment.
class SettingsStore {
public:
    /// Opens (or creates) the store after a full check. A damaged file is moved
    /// aside as "<file>.damaged-<time>" and its readable records go into a
    /// fresh store. A file that cannot be written now (a full disk, a read-only
    /// file) is no damage: it stays, is read as it is, and writes are tried again.
    /// Seconds on a monotonic clock; the reopen throttle reads it (default: the steady clock).
    using Clock = std::function<double()>;
    explicit SettingsStore(std::filesystem::path file, Clock clock = {});
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// The store the running game uses; set by whoever owns it (the engine).
    static SettingsStore* Current();
    static void SetCurrent(SettingsStore* store);

    /// Writes answer false when the value could not be stored (a full disk, a
    /// read-only file); the log says why.
    bool SetInt(std::string_view key, long long value);
    long long GetInt(std::string_view key, long long fallback = 0) const;
    bool SetString(std::string_view key, std::string_view value);
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    void Flush();

    /// Runs writes as one transaction: all of them are stored, or (when write
    /// answers false or a write fails) none. True when committed.
    bool Transaction(const std::function<bool()>& writes);

    const std::filesystem::path& File() const { return file_; }
    bool IsOpen() const { return db_ != nullptr; }
    /// False while writes cannot be stored.
    bool Writable() const { return writable_; }
    /// True when the file could not be read this run (at open, or a read failed
    /// since). Nothing is written to it then, even once writes would work: what
    /// it holds has not been seen, and a write could put defaults over it.
    bool Unread() const { return unread_; }
    /// Tries (at most once a second) to read the file again; true once it is
    /// readable. The owner reads it back before accepting writes again.
    bool TryRead();

private:
    struct Value {
        bool isInt = false;
        long long i = 0;
        std::string s;
    };
    enum class Opened { Ok, Damaged, Unavailable };
    Opened Open(std::string& why);
    void OpenReadOnly();
    void Close();
    /// Reopens for writing after a failure (at most once a second); true when writable.
    bool EnsureWritable();
    std::vector<std::pair<std::string, Value>> Salvage() const;
    void MoveAside(std::string_view why);
    std::optional<Value> Read(std::string_view key) const;
    bool Write(std::string_view key, const Value& v);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    bool writable_ = false;
    /// Could not be read: never written until TryRead succeeds.
    mutable bool unread_ = false;
    void MarkUnread(const char* what) const;
    /// Reads the whole table once; false (and unread) when it cannot.
    bool ProbeRead();
    /// The table as the game writes it: any other shape is damage.
    Opened SchemaKnown(std::string& why);
    /// Opens the file as the constructor does: salvages damage, falls back to reading only.
    void OpenOrSalvage();
    /// Seconds now, on the store's clock.
    double Now() const;
    /// True (and the try counted) when a second has passed since the last one.
    bool ReopenDue() const;
    Clock clock_;
    mutable double lastReopen_ = -1e300;
};

}  // namespace eng
