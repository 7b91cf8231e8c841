/*
 * Stores one day's proof as a small JSON file named by its date, and loads it back. Write puts out
 * what ToJson builds; Read accepts it only if the version, the date and the ranges hold, and
 * otherwise returns nothing, so that the caller can treat the day as unproven.
 */
#include "game/daily/DailyProof.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/log/Log.h"
#include "game/daily/DailyGenerator.h"

std::filesystem::path DailyProof::FileOf(const std::filesystem::path& folder, const DailyDate& date) {
    return folder / (date.ToString() + ".json");
}

std::string DailyProof::ToJson() const {
    nlohmann::ordered_json j{{"date", date.ToString()},
                             {"version", version},
                             {"candidate", candidate},
                             {"tried", tried},
                             {"launches", launches},
                             {"straightClears", straightClears},
                             {"plan", plan},
                             {"seconds", seconds}};
    return j.dump(1);
}

std::optional<DailyProof> DailyProof::Read(const std::filesystem::path& folder, const DailyDate& date) {
    const auto file = FileOf(folder, date);
    std::ifstream in(file);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    DailyProof p;
    p.date = date;
    try {
        const auto j = nlohmann::json::parse(text.str());
        p.version = j.at("version").get<int>();
        // Tested before the other fields are read, so a file from another version is passed over
        // silently instead of being logged as damaged.
        if (p.version != DailyGenerator::VERSION) return std::nullopt;  // an older generator's: proven again
        p.candidate = j.at("candidate").get<int>();
        p.tried = j.at("tried").get<int>();
        p.launches = j.at("launches").get<int>();
        p.straightClears = j.at("straightClears").get<int>();
        p.plan = j.at("plan").get<std::string>();
        // The one field that may be missing; it then reads as 0.
        p.seconds = j.value("seconds", 0.0);
        const auto day = DailyDate::Parse(j.at("date").get<std::string>());
        // Thrown inside the try, so a wrong date or range ends in the same log line and empty
        // result as broken JSON.
        if (!day || !(*day == date)) throw std::runtime_error("it is for another day");
        if (p.candidate < 0 || p.candidate >= DailyGenerator::MAX_CANDIDATES || p.launches < 1 || p.launches > 3 ||
            p.straightClears < 0 || p.straightClears > 36 || p.tried < 1 || p.tried > DailyGenerator::MAX_CANDIDATES)
            throw std::runtime_error("a value is out of range");
    } catch (const std::exception& e) {
        eng::Log::Error("DailyProof: {} cannot be read ({}); the day is proven again", file.string(), e.what());
        return std::nullopt;
    }
    return p;
}

bool DailyProof::Write(const std::filesystem::path& folder) const {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const auto file = FileOf(folder, date);
    auto part = file;
    part += ".part";
    {
        // The inner block closes the stream before the rename, and a failed write returns from
        // here with any earlier proof still untouched under its final name.
        std::ofstream out(part, std::ios::trunc);
        out << ToJson() << '\n';
        if (!out.flush()) {
            eng::Log::Error("DailyProof: {} could not be written", part.string());
            return false;
        }
    }
    std::filesystem::rename(part, file, ec);
    if (ec) eng::Log::Error("DailyProof: {} could not be put in place: {}", file.string(), ec.message());
    return !ec;
}
