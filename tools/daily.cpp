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

#include "engine/render/Bitmap.h"
#include "game/daily/DailyGenerator.h"
#include "tools/CardRender.h"
#include "tools/DailyProver.h"

// Proves the days one after another, printing as it goes, then builds the contact sheet from the
// saved pictures and ends with the summary. Exit code 2 means a bad date, 1 that some day had no
// stage.
int main(int argc, char** argv) {
    CLI::App app{"Generates and proves daily stages."};
    std::string from, shots, sheet, content = RH_CONTENT_DIR, cache;
    int days = 1;
    bool verbose = false;
    app.add_option("--from", from, "The first day, YYYY-MM-DD")->required();
    app.add_option("--days", days, "How many days")->check(CLI::Range(1, 100000));
    app.add_option("--shots", shots, "Folder for a picture of each day's stage");
    app.add_option("--sheet", sheet, "With --shots: a contact sheet of the first 12 days' pictures");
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
    // The process id keeps two runs at the same time out of each other's scratch folder.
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
        // Taken before the check for a proof, so days without a stage count in the median and the
        // slowest time too.
        times.push_back(day.proof.seconds);
        if (!day.proven) {
            ++unproven;
            std::printf("%s %-10zu NONE\n", date.ToString().c_str(), day.candidates.size());
            continue;
        }
        // Eleven tries is one candidate beyond the tenth and is not counted; twelve is.
        if (day.proof.tried > 11) ++beyondTen;
        // The layout without its name line, which carries the date.
        const std::string text = DailyGenerator::Generate(date, day.proof.candidate).templateText;
        // Finds the second line break, so the first two lines are left out of the comparison: for
        // "A\nB\nC" it is 3 and "\nC" is kept. With fewer than two breaks the whole text is
        // compared.
        const auto nameEnd = text.find('\n', text.find('\n') + 1);
        if (!layouts.insert(text.substr(nameEnd == std::string::npos ? 0 : nameEnd)).second) ++duplicates;
        std::printf("%s %-10d %-8d %-8d %-8.2f %s\n", date.ToString().c_str(), day.proof.tried, day.proof.launches,
                    day.proof.straightClears, day.proof.seconds, day.proof.plan.c_str());
        // Shows each proven day at once even when the output goes to a pipe or file, where stdio
        // would hold it back.
        std::fflush(stdout);
        if (!cache.empty()) day.proof.Write(cache);
        if (!shots.empty())
            prover.Shoot(date, day.proof.candidate, std::filesystem::path(shots) / (date.ToString() + ".png"));
    }
    std::error_code ec;
    // The error code form does not throw, so a scratch folder that cannot be removed costs neither
    // the summary nor the exit code.
    std::filesystem::remove_all(scratch, ec);
    // The sheet is put together from the files in the shots folder, so without --shots the option
    // does nothing.
    if (!sheet.empty() && !shots.empty()) {
        // Four across, three down, each day at half size.
        constexpr int kW = 270, kH = 480, kGap = 10;
        // The gap also runs round the outside, hence one more gap than cells each way: 1130 by
        // 1480 pixels.
        eng::Bitmap out(4 * kW + 5 * kGap, 3 * kH + 4 * kGap, {245, 240, 230, 255});
        for (int i = 0; i < std::min(days, 12); ++i) {
            const auto pic = eng::Bitmap::LoadPng(std::filesystem::path(shots) / (first->Plus(i).ToString() + ".png"));
            // A day keeps its cell even if its picture cannot be loaded, leaving background there.
            // Day index 5 goes to column 1, row 1, at x 290 and y 500.
            if (pic) Paste(out, Shrink(*pic, kW, kH), kGap + (i % 4) * (kW + kGap), kGap + (i / 4) * (kH + kGap));
        }
        if (!out.SavePng(sheet)) std::fprintf(stderr, "rh_daily: %s could not be written\n", sheet.c_str());
    }
    std::sort(times.begin(), times.end());
    // For an even count this is the upper of the two middle values: of 4 times, the third
    // smallest.
    const double median = times.empty() ? 0 : times[times.size() / 2];
    std::printf(
        "\n%d days: %d proven, %d without a stage, %d needing more than one candidate beyond the tenth, "
        "%d with a layout seen before; median %.2f s a day, slowest %.2f s\n",
        days, days - unproven, unproven, beyondTen, duplicates, median, times.empty() ? 0 : times.back());
    return unproven == 0 ? 0 : 1;
}
