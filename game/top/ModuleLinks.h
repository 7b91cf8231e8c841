#pragma once

/// Tells the lower modules where they find what the ones above them provide:
/// the game manager, the stage manager, the UI root and the play screen.
void LinkGameModules();
