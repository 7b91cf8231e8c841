/*
 * Stores integer and text values in one SQLite table and keeps the file usable through damage and
 * failed writes. Opening sorts the file into good, damaged or unavailable: damaged files are
 * salvaged into a fresh one, unavailable ones are opened for reading and retried later. Two flags
 * then steer the rest: writable_ says whether the connection takes writes, and unread_ blocks them
 * while the contents have not been seen. Writes pass through EnsureWritable(), which may reopen
 * the file, while reads use whatever connection there is and set unread_ when they fail.
 */
#include "engine/store/SettingsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <system_error>

#include "engine/log/Log.h"

namespace eng {
namespace {
// Not owned: the destructor clears it when it points at the store being destroyed, so Current()
// does not return a dead one.
SettingsStore* g_current = nullptr;

/// A prepared statement finalised when it goes out of scope.
class Statement {
public:
    // A failed prepare leaves the statement null, which callers test before binding; finalising
    // null does nothing. Statements must be gone before their connection is closed, since
    // sqlite3_close refuses while one is left.
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            Log::Error("SettingsStore: cannot prepare statement: {}", sqlite3_errmsg(db));
            stmt_ = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    explicit operator bool() const { return stmt_ != nullptr; }
    void Bind(int i, std::string_view text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the view need not outlive this call.
        // Parameter numbers start at 1.
        sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void Bind(int i, long long v) { sqlite3_bind_int64(stmt_, i, v); }
    void BindNull(int i) { sqlite3_bind_null(stmt_, i); }
    int Step() { return sqlite3_step(stmt_); }
    sqlite3_stmt* get() { return stmt_; }
    bool Done(const char* what) {
        int rc = Step();
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
            Log::Error("SettingsStore: {} failed: {}", what, sqlite3_errmsg(db_));
            return false;
        }
        return true;
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

bool Exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        Log::Error("SettingsStore: '{}' failed: {}", sql, err ? err : "unknown error");
        // The message is allocated by SQLite and has to be released with its own free function.
        sqlite3_free(err);
        return false;
    }
    return true;
}
}  // namespace

SettingsStore* SettingsStore::Current() {
    return g_current;
}
void SettingsStore::SetCurrent(SettingsStore* store) {
    g_current = store;
}

namespace {
/// The header's file format versions: anything but 1 or 2 makes SQLite refuse
/// to write (or read) a file that is otherwise fine, so it counts as damage.
bool HeaderVersionsKnown(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char header[20] = {};
    if (!in.read(header, sizeof header)) return true;  // empty or new: SQLite writes the header
    // The length is given explicitly because the signature ends in a zero byte that a plain C
    // string would drop. A file with another signature passes here and is left for SQLite to
    // reject.
    if (std::string_view(header, 16) != std::string_view("SQLite format 3\0", 16)) return true;
    return (header[18] == 1 || header[18] == 2) && (header[19] == 1 || header[19] == 2);
}

bool IsDamage(int code) {
    // The low byte of an extended code is its primary code: SQLITE_CORRUPT_VTAB, 267, becomes 11,
    // which is SQLITE_CORRUPT.
    code &= 0xff;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_FORMAT;
}
}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file, Clock clock)
    : file_(std::move(file)), clock_(std::move(clock)) {
    std::error_code ec;
    // An error here is not reported at once: if the folder is missing, the open that follows fails
    // and is treated as unavailable.
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    OpenOrSalvage();
}

// Run by the constructor and again by TryRead(), so a file that turns out damaged on a later try
// is salvaged as well.
void SettingsStore::OpenOrSalvage() {
    std::string why;
    switch (Open(why)) {
        case Opened::Ok:
            unread_ = false;
            return;
        case Opened::Unavailable:
            // A full disk, an unwritable file or an I/O error says nothing about the file: it stays where it is.
            Log::Error(
                "SettingsStore: {} cannot be opened for writing now ({}); it is kept as it is, progress is kept for "
                "this run and saving is retried",
                file_.string(), why);
            OpenReadOnly();
            // Unread, the file must not be written over with a new player's records later in this run.
            if (!ProbeRead())
                Log::Error(
                    "SettingsStore: {} cannot be read either; nothing is written to it until it can be read again",
                    file_.string());
            return;
        case Opened::Damaged:
            break;
    }
    // Salvage reads the file under its original name, so it has to run before the move. Open() has
    // already dropped its own connection by then.
    std::vector<std::pair<std::string, Value>> rows = Salvage();
    MoveAside(fmt::format("is not a readable settings database ({})", why));
    if (Open(why) != Opened::Ok) {
        Log::Error("SettingsStore: cannot create {} ({}); settings will not be kept", file_.string(), why);
        return;
    }
    // Cleared before the rows are written back, because Write() refuses while unread_ is set.
    unread_ = false;
    if (rows.empty()) return;
    // A single transaction, so the fresh store ends up with all the salvaged rows or none of them.
    const bool kept = Transaction([&] {
        for (const auto& [key, value] : rows)
            if (!Write(key, value)) return false;
        return true;
    });
    if (kept) {
        Flush();
        Log::Warning("SettingsStore: {} readable records of the damaged store were kept in the fresh one", rows.size());
    }
}

double SettingsStore::Now() const {
    if (clock_) return clock_();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool SettingsStore::ReopenDue() const {
    const double now = Now();
    if (now - lastReopen_ < 1.0) return false;
    lastReopen_ = now;
    return true;
}

bool SettingsStore::TryRead() {
    if (!unread_) return true;
    if (!ReopenDue()) return false;
    OpenOrSalvage();
    if (!unread_) Log::Info("SettingsStore: {} can be read again", file_.string());
    return !unread_;
}

// Logs only on the change from read to unread, so repeated failures do not fill the log. It is
// const because Read() is, which is why unread_ is mutable.
void SettingsStore::MarkUnread(const char* what) const {
    if (!unread_)
        Log::Error("SettingsStore: reading {} failed ({}: {}); nothing is written to it until it can be read again",
                   file_.string(), what, db_ ? sqlite3_errmsg(db_) : "not open");
    unread_ = true;
}

bool SettingsStore::ProbeRead() {
    // Assumes the worst first: the flag is cleared only after the last row, so each early return
    // leaves the store blocked for writing.
    unread_ = true;
    if (!db_) return false;
    Statement st(db_, "SELECT key, ival, sval FROM prefs");
    if (!st) return false;
    int rc = SQLITE_ROW;
    // The rows themselves are not needed. Stepping to the end matters because a read error may
    // show up only partway through the table.
    while ((rc = st.Step()) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) return false;
    unread_ = false;
    return true;
}

SettingsStore::Opened SettingsStore::SchemaKnown(std::string& why) {
    // Only the one table, with the columns this store writes: a renamed column or
    // table passes the integrity check yet makes every statement fail.
    Statement tables(db_, "SELECT name FROM sqlite_master WHERE type = 'table'");
    if (!tables) {
        why = sqlite3_errmsg(db_);
        return IsDamage(sqlite3_extended_errcode(db_)) ? Opened::Damaged : Opened::Unavailable;
    }
    bool hasPrefs = false;
    while (tables.Step() == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(tables.get(), 0));
        if (name && std::string_view(name) == "prefs") {
            hasPrefs = true;
        } else {
            why = fmt::format("it holds an unknown table \"{}\"", name ? name : "");
            return Opened::Damaged;
        }
    }
    // No table at all is a new, empty file, and Open() creates the table next.
    if (!hasPrefs) return Opened::Ok;
    Statement columns(db_, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid");
    std::vector<std::string> names;
    while (columns && columns.Step() == SQLITE_ROW)
        if (const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 0)))
            names.emplace_back(name);
    // The comparison is exact and in declared order, so a missing, extra or reordered column also
    // counts as damage.
    if (names != std::vector<std::string>{"key", "ival", "sval"}) {
        why = "its table does not have the columns key, ival, sval";
        return Opened::Damaged;
    }
    return Opened::Ok;
}

SettingsStore::~SettingsStore() {
    if (g_current == this) g_current = nullptr;
    Close();
}

// Leaves db_ null and writable_ false, so a second call does nothing. Open() and OpenReadOnly()
// both start with it and so never hold two connections.
void SettingsStore::Close() {
    if (!db_) return;
    if (writable_) Flush();
    sqlite3_close(db_);
    db_ = nullptr;
    writable_ = false;
}

// On any result but Ok, db_ is null, writable_ is false and why holds the reason. The stages run
// from the raw header to the schema, and the first one that fails decides the result.
SettingsStore::Opened SettingsStore::Open(std::string& why) {
    Close();
    if (!HeaderVersionsKnown(file_)) {
        why = "its header is damaged";
        return Opened::Damaged;
    }
    const int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite can hand back a connection even when opening fails. Its message has to be read
        // before it is closed, and closing is still required.
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        const Opened kind = IsDamage(rc) ? Opened::Damaged : Opened::Unavailable;
        sqlite3_close(db_);
        db_ = nullptr;
        return kind;
    }
    // Waits up to 2000 ms for a lock held by another connection before a statement fails as busy.
    sqlite3_busy_timeout(db_, 2000);
    // The whole check (indexes too) reads every page: the store is small, and
    // a damaged index would otherwise pass and hide records.
    std::string verdict;
    {
        Statement check(db_, "PRAGMA integrity_check(1)");
        if (check && check.Step() == SQLITE_ROW)
            if (const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0))) verdict = text;
    }
    Opened result = Opened::Ok;
    if (verdict != "ok") {
        const int code = sqlite3_extended_errcode(db_);
        why = verdict.empty() ? sqlite3_errmsg(db_) : verdict;
        // Text other than "ok" is a problem the check found, so the file is damaged. No text means
        // the check itself could not run, and the error code decides: a lock or I/O error gives
        // Unavailable, SQLITE_NOTADB gives Damaged.
        result = verdict.empty() && !IsDamage(code) ? Opened::Unavailable : Opened::Damaged;
    } else if (const Opened schema = SchemaKnown(why); schema != Opened::Ok) {
        // The schema is judged before the CREATE TABLE below, which would accept a prefs table of
        // any shape and would add an empty one beside a renamed table.
        result = schema;
    } else if (!Exec(db_, "PRAGMA journal_mode=WAL") || !Exec(db_, "PRAGMA synchronous=NORMAL") ||
               !Exec(db_,
                     "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, ival INTEGER, sval TEXT)")) {
        why = sqlite3_errmsg(db_);
        result = IsDamage(sqlite3_extended_errcode(db_)) ? Opened::Damaged : Opened::Unavailable;
    }
    if (result != Opened::Ok) {
        sqlite3_close(db_);
        db_ = nullptr;
        return result;
    }
    writable_ = true;
    return result;
}

// Without the create flag a missing file stays missing and db_ ends up null, which Read() answers
// with no value.
void SettingsStore::OpenReadOnly() {
    Close();
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    // Starts the one-second wait now, so the next write does not reopen the file straight away.
    lastReopen_ = Now();
}

bool SettingsStore::EnsureWritable() {
    // Tested before writable_, because a read can fail on a connection that is still open for
    // writing.
    if (unread_) return false;
    if (writable_) return true;
    // At most once a second: a full disk stays full for a while.
    if (!ReopenDue()) return false;
    std::string why;
    if (Open(why) == Opened::Ok) {
        Log::Info("SettingsStore: {} can be written again", file_.string());
        return true;
    }
    // Open() has closed the connection that served reads, so a failed try has to bring a read-only
    // one back.
    OpenReadOnly();
    return false;
}

std::vector<std::pair<std::string, SettingsStore::Value>> SettingsStore::Salvage() const {
    std::vector<std::pair<std::string, Value>> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // Damage may have renamed the table or its columns: every table is read by
        // column position, with a schema that does not parse tolerated (nothing is written).
        // The table itself, not its index: the index may be what is damaged.
        sqlite3_exec(db, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr);
        std::vector<std::string> tables;
        {
            // The sort key is 0 for prefs and 1 for other names, so prefs is read first and its
            // values win when another table repeats a key.
            Statement names(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name != 'prefs'");
            while (names && names.Step() == SQLITE_ROW)
                if (const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(names.get(), 0)))
                    tables.emplace_back(name);
        }
        for (const std::string& table : tables) {
            // %w doubles any quote inside the name, so a"b stays one identifier, "a""b". The text
            // comes from SQLite's allocator and can be freed once the statement is prepared.
            char* sql = sqlite3_mprintf("SELECT * FROM \"%w\" NOT INDEXED", table.c_str());
            Statement st(db, sql);
            sqlite3_free(sql);
            if (!st || sqlite3_column_count(st.get()) < 3) continue;
            // An error ends the loop like the last row does, so what was read before the damaged
            // spot is kept.
            while (st.Step() == SQLITE_ROW) {
                const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
                if (!key) continue;
                Value v;
                // The same rule as in Read(): a non-null second column means an integer, otherwise
                // the third holds text. A row with both null is kept as empty text.
                if (sqlite3_column_type(st.get(), 1) != SQLITE_NULL) {
                    v.isInt = true;
                    v.i = sqlite3_column_int64(st.get(), 1);
                } else if (const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 2))) {
                    v.s.assign(text, static_cast<size_t>(sqlite3_column_bytes(st.get(), 2)));
                }
                // A key seen twice (a damaged table can show one) keeps its first value.
                if (std::none_of(rows.begin(), rows.end(), [key](const auto& r) { return r.first == key; }))
                    rows.emplace_back(key, std::move(v));
            }
        }
    }
    sqlite3_close(db);
    return rows;
}

void SettingsStore::MoveAside(std::string_view why) {
    auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    auto aside = file_;
    // Appends to the file name rather than adding a folder: "prefs.db" becomes "prefs.db.damaged-"
    // and the seconds since the epoch.
    aside += ".damaged-" + std::to_string(stamp);
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    // The log beside it belongs to it; the shared-memory index is rebuilt from them.
    auto wal = file_, walAside = aside, shm = file_;
    // SQLite finds its log by name, so one left here would sit beside the fresh database as if it
    // were its own.
    wal += "-wal";
    walAside += "-wal";
    shm += "-shm";
    std::filesystem::rename(wal, walAside, ec);
    std::filesystem::remove(shm, ec);
    Log::Error("SettingsStore: {} {}; moved aside to {} and starting a fresh store", file_.string(), why,
               aside.string());
}

// No value can mean no connection, no such key or a failed read; only the last sets unread_.
std::optional<SettingsStore::Value> SettingsStore::Read(std::string_view key) const {
    if (!db_) return std::nullopt;
    Statement st(db_, "SELECT ival, sval FROM prefs WHERE key = ?1");
    if (!st) {
        MarkUnread("prepare");
        return std::nullopt;
    }
    st.Bind(1, key);
    const int rc = st.Step();
    if (rc != SQLITE_ROW) {
        // No row is an answer; an error is not: the key may well be there.
        if (rc != SQLITE_DONE) MarkUnread("read");
        return std::nullopt;
    }
    Value v;
    if (sqlite3_column_type(st.get(), 0) != SQLITE_NULL) {
        v.isInt = true;
        v.i = sqlite3_column_int64(st.get(), 0);
    } else {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1));
        // The byte count is asked for after the text, so it is the length of the UTF-8 form, and
        // text containing zero bytes keeps its full length.
        v.s.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(st.get(), 1)));
    }
    return v;
}

// Both value columns are set each time, with the unused one null, since that null is how Read()
// tells the kinds apart. SetInt("a", 5) stores (a, 5, null), and SetString("a", "x") then turns
// the row into (a, null, x).
bool SettingsStore::Write(std::string_view key, const Value& v) {
    if (!EnsureWritable()) return false;
    Statement st(db_,
                 "INSERT INTO prefs(key, ival, sval) VALUES(?1, ?2, ?3) "
                 "ON CONFLICT(key) DO UPDATE SET ival = excluded.ival, sval = excluded.sval");
    if (!st) return false;
    st.Bind(1, key);
    if (v.isInt) {
        st.Bind(2, v.i);
        st.BindNull(3);
    } else {
        st.BindNull(2);
        st.Bind(3, v.s);
    }
    return st.Done("write");
}

bool SettingsStore::SetInt(std::string_view key, long long value) {
    return Write(key, Value{true, value, {}});
}

long long SettingsStore::GetInt(std::string_view key, long long fallback) const {
    auto v = Read(key);
    // Kinds are not converted: a key holding the text "5" gives the fallback here, just as
    // GetString() does for an integer.
    return v && v->isInt ? v->i : fallback;
}

bool SettingsStore::SetString(std::string_view key, std::string_view value) {
    return Write(key, Value{false, 0, std::string(value)});
}

std::string SettingsStore::GetString(std::string_view key, std::string_view fallback) const {
    auto v = Read(key);
    return v && !v->isInt ? v->s : std::string(fallback);
}

bool SettingsStore::HasKey(std::string_view key) const {
    // A failed read also answers false, so check Unread() before taking this to mean the key is
    // absent.
    return Read(key).has_value();
}

void SettingsStore::DeleteKey(std::string_view key) {
    if (!EnsureWritable()) return;
    Statement st(db_, "DELETE FROM prefs WHERE key = ?1");
    if (!st) return;
    st.Bind(1, key);
    // Deleting a key that is not there also counts as success.
    st.Done("delete");
}

void SettingsStore::DeleteAll() {
    // Removes the rows but keeps the table, so the other statements and the schema check still
    // work.
    if (EnsureWritable()) Exec(db_, "DELETE FROM prefs");
}

bool SettingsStore::Transaction(const std::function<bool()>& writes) {
    // IMMEDIATE takes the write lock up front, so a busy database fails here before any of the
    // writes run. Transactions do not nest: a BEGIN inside another one fails and the inner call
    // answers false.
    if (!EnsureWritable() || !Exec(db_, "BEGIN IMMEDIATE")) return false;
    // Only the callback's answer is looked at, so it must return false when one of its writes
    // does; otherwise the remaining writes are committed.
    const bool written = writes();
    if (written && Exec(db_, "COMMIT")) return true;
    // A failed COMMIT may already have ended the transaction.
    if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
    Log::Error("SettingsStore: a set of writes to {} was not stored; none of it was kept", file_.string());
    return false;
}

void SettingsStore::Flush() {
    if (!db_ || !writable_) return;
    // TRUNCATE copies the whole log into the main file and cuts it to zero length. It cannot run
    // while this connection has a write transaction open, so call it after Transaction(), not from
    // within the callback.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

}  // namespace eng
