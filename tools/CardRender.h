#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Bitmap.h"

/// One inventory card: a template drawn alone, framed round a point.
struct CardJob {
    std::string templatePath;
    std::filesystem::path out;  ///< the PNG under the content folder
    float centreX = 0, centreY = 0;
    float halfSize = 1;   ///< world units from the centre to the picture's edge
    bool onSheet = true;  ///< shown on the contact sheet (stand-ins are not)
    int chId = 0;         ///< a character's card: its table id
};

/// Every card the tables name, and the reward panel's stand-ins; empty when the tables do not load.
std::vector<CardJob> CardJobs(const std::filesystem::path& contentDir);
/// The card drawn on a transparent background, 256 pixels square; empty when its template is missing.
eng::Bitmap RenderCard(const std::filesystem::path& contentDir, const CardJob& job);
/// Box-filtered shrink of src into a w x h picture (aspect kept by the caller).
eng::Bitmap Shrink(const eng::Bitmap& src, int w, int h);
/// Draws src over dst at (ox, oy), blending by src's alpha.
void Paste(eng::Bitmap& dst, const eng::Bitmap& src, int ox, int oy);
