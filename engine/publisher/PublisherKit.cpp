#include "engine/publisher/PublisherKit.h"

#include "engine/log/Log.h"

namespace eng {
namespace {
PublisherKit* g_current = nullptr;
}

PublisherKit::PublisherKit() { g_current = this; }
PublisherKit::~PublisherKit() {
    if (g_current == this) g_current = nullptr;
}

PublisherKit* PublisherKit::Current() { return g_current; }
bool PublisherKit::IsInitialized() { return g_current && g_current->initialized_; }

void PublisherKit::BeginFrame() {
    if (initialized_ || hold_) return;
    initialized_ = true;
    Log::Info("PublisherKit: initialised");
}

}  // namespace eng
