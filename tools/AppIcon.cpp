// Renders the game's vector icon for the desktop: a PNG at each size the
// icon theme asks for, drawn by the game's own rasteriser, and the same
// drawing as SVG for the theme's scalable folder.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/log/Log.h"
#include "engine/render/VectorDrawing.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The drawing at size x size pixels: every length in it scaled alike.
json Scaled(json drawing, double k, int size) {
    // The drawing is taken by value, so each size is scaled from the original and rounding does
    // not add up. From 512 to 32 pixels k is 0.0625, and a radius of 64 becomes 4.
    drawing["width"] = size;
    drawing["height"] = size;
    auto scaleNumber = [k](json& v) {
        if (v.is_number()) v = v.get<double>() * k;
    };
    auto scalePoint = [&](json& p) {
        if (p.is_array())
            for (auto& c : p) scaleNumber(c);
    };
    for (auto& s : drawing["shapes"]) {
        if (!s.is_object()) continue;
        // Only lengths are listed; opacity and colours must keep their values at every size.
        for (const char* key : {"radius", "strokeWidth", "width"})
            if (s.contains(key)) scaleNumber(s[key]);
        for (const char* key : {"center", "size"})
            if (s.contains(key)) scalePoint(s[key]);
        if (s.contains("points") && s["points"].is_array())
            for (auto& p : s["points"]) scalePoint(p);
    }
    return drawing;
}

std::string Num(double v) {
    char buf[32];
    // Six significant digits without trailing zeros: 12.50 is written as 12.5 and a third as
    // 0.333333.
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

// ` fill="#rrggbb" fill-opacity=".."` for one of the shape's colours; "none" when it has none.
std::string Paint(const json& s, const char* key, const char* attr) {
    std::optional<eng::Color> c;
    if (s.contains(key) && s[key].is_string()) c = eng::Color::FromHex(s[key].get<std::string>());
    // The attribute has to be written out, as SVG fills a shape black when fill is absent.
    if (!c) return std::string(" ") + attr + "=\"none\"";
    // The colour's own alpha and the shape's opacity multiply: 0.5 and 0.5 give 0.25.
    const double alpha = c->a * s.value("opacity", 1.0);
    char buf[96];
    // Adding 0.5 before the cast rounds to the nearest step: 0.5 * 255 + 0.5 = 128, written as 80.
    std::snprintf(buf, sizeof buf, " %s=\"#%02x%02x%02x\"", attr, static_cast<int>(c->r * 255 + 0.5),
                  static_cast<int>(c->g * 255 + 0.5), static_cast<int>(c->b * 255 + 0.5));
    std::string out = buf;
    if (alpha < 1) out += std::string(" ") + attr + "-opacity=\"" + Num(alpha) + "\"";
    return out;
}

// A missing key, a short array or a non-number reads as 0, so callers need no checks of their own.
double At(const json& s, const char* key, size_t i) {
    return s.contains(key) && s[key].is_array() && s[key].size() > i && s[key][i].is_number() ? s[key][i].get<double>()
                                                                                              : 0.0;
}

/// The drawing as SVG, or empty (with the shape named) when a shape has no SVG form.
std::string Svg(const json& drawing, std::string* error) {
    // The same numbers form the viewBox, so shapes are written in the drawing's own units and the
    // viewer does the scaling.
    const int w = drawing.value("width", 0), h = drawing.value("height", 0);
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h << "\" viewBox=\"0 0 " << w
        << ' ' << h << "\">\n";
    for (const auto& s : drawing["shapes"]) {
        if (!s.is_object()) continue;
        const std::string type = s.value("type", "");
        // strokeWidth wins over width when a shape has both.
        const double strokeWidth = s.value("strokeWidth", s.value("width", 0.0));
        // A polyline would otherwise have the area between its points filled.
        std::string paint = type == "line" ? std::string(" fill=\"none\"") : Paint(s, "fill", "fill");
        if (strokeWidth > 0 && s.contains("stroke"))
            paint += Paint(s, "stroke", "stroke") + " stroke-width=\"" + Num(strokeWidth) +
                     "\" stroke-linejoin=\"round\" stroke-linecap=\"round\"";
        // Shapes are placed by their centre, while an SVG rect starts at its top left corner:
        // centre 50 with size 20 gives x = 40.
        const double cx = At(s, "center", 0), cy = At(s, "center", 1);
        const double sw = At(s, "size", 0), sh = At(s, "size", 1);
        if (type == "circle") {
            out << "  <circle cx=\"" << Num(cx) << "\" cy=\"" << Num(cy) << "\" r=\"" << Num(s.value("radius", 0.0))
                << '"' << paint << "/>\n";
        } else if (type == "rect" || type == "capsule") {
            // Half the shorter side rounds the ends fully: a 40 by 10 capsule gets a radius of 5.
            // SVG uses rx for ry too when ry is not given.
            const double r = type == "capsule" ? std::min(sw, sh) / 2 : s.value("radius", 0.0);
            out << "  <rect x=\"" << Num(cx - sw / 2) << "\" y=\"" << Num(cy - sh / 2) << "\" width=\"" << Num(sw)
                << "\" height=\"" << Num(sh) << "\" rx=\"" << Num(r) << '"' << paint << "/>\n";
        } else if (type == "polygon" || type == "line") {
            // Builds "x,y x,y"; entries that are not arrays of at least two values are skipped.
            std::string points;
            for (const auto& p : s.value("points", json::array()))
                if (p.is_array() && p.size() >= 2)
                    points += (points.empty() ? "" : " ") + Num(p[0].get<double>()) + "," + Num(p[1].get<double>());
            out << "  <" << (type == "line" ? "polyline" : "polygon") << " points=\"" << points << '"' << paint
                << "/>\n";
        } else {
            *error = "shape type \"" + type + "\" has no SVG form";
            // The part already built is dropped. A finished drawing has at least its header, so
            // main can take an empty string as failure.
            return {};
        }
    }
    out << "</svg>\n";
    return out.str();
}

}  // namespace

// Writes the PNG sizes first and the SVG last, and stops with 1 at the first failure. Files
// written before that stay in place.
int main(int argc, char** argv) {
    CLI::App app{"Render the game's vector icon into an icon theme folder (hicolor/<N>x<N>/apps/<name>.png)"};
    std::string drawingFile, outDir, name = "rubberhook", svgFile;
    std::vector<int> sizes = {32, 64, 128, 256, 512};
    app.add_option("drawing", drawingFile, "The icon's vector drawing (content/Image/UI/AppIcon.json)")
        ->required()
        ->check(CLI::ExistingFile);
    app.add_option("--out-dir", outDir, "Theme folder the sizes go into")->required();
    app.add_option("--name", name, "The icon's name (its file name without extension)");
    app.add_option("--sizes", sizes, "Sizes in pixels")->delimiter(',')->check(CLI::Range(8, 2048));
    app.add_option("--svg", svgFile, "Also write the drawing as SVG here");
    CLI11_PARSE(app, argc, argv);

    std::ifstream in(drawingFile);
    // With exceptions off, broken JSON gives a discarded value, which is not an object and so ends
    // in the error below.
    json drawing = json::parse(in, nullptr, false);
    if (!drawing.is_object() || !drawing.contains("shapes") || !drawing["shapes"].is_array()) {
        eng::Log::Error("{} is not a vector drawing with shapes", drawingFile);
        return 1;
    }
    const int w = drawing.value("width", 0), h = drawing.value("height", 0);
    // A missing width or height reads as 0 and is refused here, which also keeps the division by w
    // below from dividing by zero.
    if (w <= 0 || w != h) {
        eng::Log::Error("{} is {}x{}; an icon is square", drawingFile, w, h);
        return 1;
    }
    for (int size : sizes) {
        // The cast to double matters: as integers, 32 / 512 would be 0 and the whole drawing would
        // shrink to nothing.
        const auto picture =
            eng::VectorDrawing::Rasterise(Scaled(drawing, static_cast<double>(size) / w, size).dump(), drawingFile);
        const fs::path file =
            fs::path(outDir) / (std::to_string(size) + "x" + std::to_string(size)) / "apps" / (name + ".png");
        // ec is not read: if the folder could not be made, SavePng fails and reports it.
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        if (!picture || !picture->SavePng(file)) {
            eng::Log::Error("The {} pixel icon could not be written to {}", size, file.string());
            return 1;
        }
    }
    if (!svgFile.empty()) {
        std::string error;
        const std::string svg = Svg(drawing, &error);
        if (svg.empty()) {
            eng::Log::Error("{}: {}", drawingFile, error);
            return 1;
        }
        std::error_code ec;
        // A bare file name has an empty parent path; taking ec keeps that from throwing, and the
        // file goes into the current folder.
        fs::create_directories(fs::path(svgFile).parent_path(), ec);
        std::ofstream out(svgFile);
        // A stream that did not open fails here as well, so one test covers both cases.
        if (!(out << svg)) {
            eng::Log::Error("{} could not be written", svgFile);
            return 1;
        }
    }
    return 0;
}
