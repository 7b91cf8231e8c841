#include "engine/store/SettingsStore.h"

#include <sqlite3.h>

#include <chrono>
#include <system_error>

#include "engine/log/Log.h"

namespace eng {
namespace {
SettingsStore* g_current = nullptr;

/// A prepared statement finalised when it goes out of scope.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            Log::Error("SettingsStore: cannot prepare statement: {}", sqlite3_errmsg(db));
            stmt_ = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    explicit operator bool() const { return stmt_ != nullptr; }
    void Bind(int i, std::string_view text) {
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

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    if (!Open()) {
        MoveAside("is not a readable settings database");
        if (!Open()) Log::Error("SettingsStore: cannot create {}; settings will not be kept", file_.string());
    }
}

SettingsStore::~SettingsStore() {
    if (g_current == this) g_current = nullptr;
    if (db_) {
        Flush();
        sqlite3_close(db_);
    }
}

bool SettingsStore::Open() {
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    // quick_check reads every page, so a file that is not a database (or a
    // damaged one) is caught here rather than on some later write.
    bool ok = true;
    {
        Statement check(db_, "PRAGMA quick_check");
        ok = check && check.Step() == SQLITE_ROW;
        const auto* verdict = ok ? reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0)) : nullptr;
        ok = verdict && std::string_view(verdict) == "ok";
    }
    ok = ok && Exec(db_, "PRAGMA journal_mode=WAL") && Exec(db_, "PRAGMA synchronous=NORMAL") &&
         Exec(db_, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, ival INTEGER, sval TEXT)");
    if (!ok) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    return ok;
}

void SettingsStore::MoveAside(std::string_view why) {
    auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    auto aside = file_;
    aside += ".damaged-" + std::to_string(stamp);
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    for (const char* side : {"-wal", "-shm"}) {
        auto extra = file_;
        extra += side;
        std::filesystem::remove(extra, ec);
    }
    Log::Error("SettingsStore: {} {}; moved aside to {} and starting a fresh store", file_.string(), why,
               aside.string());
}

std::optional<SettingsStore::Value> SettingsStore::Read(std::string_view key) const {
    if (!db_) return std::nullopt;
    Statement st(db_, "SELECT ival, sval FROM prefs WHERE key = ?1");
    if (!st) return std::nullopt;
    st.Bind(1, key);
    if (st.Step() != SQLITE_ROW) return std::nullopt;
    Value v;
    if (sqlite3_column_type(st.get(), 0) != SQLITE_NULL) {
        v.isInt = true;
        v.i = sqlite3_column_int64(st.get(), 0);
    } else {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1));
        v.s.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(st.get(), 1)));
    }
    return v;
}

void SettingsStore::Write(std::string_view key, const Value& v) {
    if (!db_) return;
    Statement st(db_,
                 "INSERT INTO prefs(key, ival, sval) VALUES(?1, ?2, ?3) "
                 "ON CONFLICT(key) DO UPDATE SET ival = excluded.ival, sval = excluded.sval");
    if (!st) return;
    st.Bind(1, key);
    if (v.isInt) {
        st.Bind(2, v.i);
        st.BindNull(3);
    } else {
        st.BindNull(2);
        st.Bind(3, v.s);
    }
    st.Done("write");
}

void SettingsStore::SetInt(std::string_view key, long long value) {
    Write(key, Value{true, value, {}});
}

long long SettingsStore::GetInt(std::string_view key, long long fallback) const {
    auto v = Read(key);
    return v && v->isInt ? v->i : fallback;
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    Write(key, Value{false, 0, std::string(value)});
}

std::string SettingsStore::GetString(std::string_view key, std::string_view fallback) const {
    auto v = Read(key);
    return v && !v->isInt ? v->s : std::string(fallback);
}

bool SettingsStore::HasKey(std::string_view key) const {
    return Read(key).has_value();
}

void SettingsStore::DeleteKey(std::string_view key) {
    if (!db_) return;
    Statement st(db_, "DELETE FROM prefs WHERE key = ?1");
    if (!st) return;
    st.Bind(1, key);
    st.Done("delete");
}

void SettingsStore::DeleteAll() {
    if (db_) Exec(db_, "DELETE FROM prefs");
}

void SettingsStore::Flush() {
    if (!db_) return;
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

}  // namespace eng
