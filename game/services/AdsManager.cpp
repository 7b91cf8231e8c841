#include "game/services/AdsManager.h"

void AdsManager::InitializeAds() {
    initialized = true;
    eng::Log::Info("AdsManager: advertising initialised");
}
