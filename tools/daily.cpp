// Generates and proves the daily stages of a run of days; prints a line per day and a summary,
// and with --shots a picture of each day's stage. Exits non-zero when a day has no stage.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game/daily/DailyGenerator.h"
#include "tools/DailyProver.h"

int main(int argc, char** argv) {
    CLI::App app{"Generates and proves daily stages."};
    std::string from, shots, content = RH_CONTENT_DIR, cache;
    int days = 1;
    bool verbose = false;
    app.add_option("--from", from, "The first day, YYYY-MM-DD")->required();
    app.add_option("--days", days, "How many days")->check(CLI::Range(1, 100000));
    app.add_option("--shots", shots, "Folder for a picture of each day's stage");
    app.add_option("--content", content, "The game's content folder")->check(CLI::ExistingDirectory);
    app.add_option("--cache", cache, "Also write each day's proof there, as the game keeps it");
    app.add_flag("--verbose", verbose, "A line per candidate tried");
    CLI11_PARSE(app, argc, argv);
    const auto first = DailyDate::Parse(from);
    if (!first) {
        std::fprintf(stderr, "rh_daily: --from wants a date, YYYY-MM-DD (got \"%s\")\n", from.c_str());
        return 2;
    }
    if (!shots.empty()) std::filesystem::create_directories(shots);
    const auto scratch = std::filesystem::temp_directory_path() / ("rh-daily-" + std::to_string(::getpid()));
    DailyProver prover(content, scratch);

    std::printf("%-10s %-10s %-8s %-8s %-8s %s\n", "day", "candidates", "launches", "straight", "seconds", "plan");
    std::vector<double> times;
    std::set<std::string> layouts;
    int unproven = 0, beyondTen = 0, duplicates = 0;
    for (int i = 0; i < days; ++i) {
        const DailyDate date = first->Plus(i);
        const DailyDay day = prover.Prove(date);
        if (verbose)
            for (const auto& c : day.candidates)
                std::printf("  candidate %-3d %-26s straight %d launches %d %.2f s %s\n", c.candidate,
                            c.verdict.c_str(), c.straightClears, c.launches, c.seconds, c.plan.c_str());
        times.push_back(day.proof.seconds);
        if (!day.proven) {
            ++unproven;
            std::printf("%s %-10zu NONE\n", date.ToString().c_str(), day.candidates.size());
            continue;
        }
        if (day.proof.tried > 11) ++beyondTen;
        // The layout without its name line, which carries the date.
        const std::string text = DailyGenerator::Generate(date, day.proof.candidate).templateText;
        const auto nameEnd = text.find('\n', text.find('\n') + 1);
        if (!layouts.insert(text.substr(nameEnd == std::string::npos ? 0 : nameEnd)).second) ++duplicates;
        std::printf("%s %-10d %-8d %-8d %-8.2f %s\n", date.ToString().c_str(), day.proof.tried, day.proof.launches,
                    day.proof.straightClears, day.proof.seconds, day.proof.plan.c_str());
        std::fflush(stdout);
        if (!cache.empty()) day.proof.Write(cache);
        if (!shots.empty())
            prover.Shoot(date, day.proof.candidate, std::filesystem::path(shots) / (date.ToString() + ".png"));
    }
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    std::sort(times.begin(), times.end());
    const double median = times.empty() ? 0 : times[times.size() / 2];
    std::printf(
        "\n%d days: %d proven, %d without a stage, %d needing more than one candidate beyond the tenth, "
        "%d with a layout seen before; median %.2f s a day, slowest %.2f s\n",
        days, days - unproven, unproven, beyondTen, duplicates, median, times.empty() ? 0 : times.back());
    return unproven == 0 ? 0 : 1;
}
