/*
 * Plays sources through the mixer when a device is open and keeps their clocks running either way.
 * Sources join a shared list in Awake and leave it in their destructor; their Play and Stop reach
 * Start and Halt through the current system. AfterUpdate opens the device, advances playing
 * sources by game time and ends those past their clip's length. A channel_ of -1 means no mixer
 * channel.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/log/Log.h"
#include "engine/platform/SdlLibrary.h"
#include "engine/time/Time.h"

namespace eng {

namespace {
AudioSystem* g_current = nullptr;
std::vector<AudioSource*>& Sources() {
    static std::vector<AudioSource*> all;
    return all;
}
}  // namespace

AudioSystem::AudioSystem(bool wantDevice) {
    g_current = this;
    const char* env = std::getenv("RH_AUDIO");
    wantDevice_ = wantDevice && !(env && std::strcmp(env, "silent") == 0);
}

void AudioSystem::OpenDevice() {
    // Cleared first, so opening is tried once even if it fails.
    wantDevice_ = false;
    mixer_ = Mixer::Get();
    if (!mixer_) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info("No audio device ({}); playing silently", SDL_GetError());
        return;
    }
    if (mixer_->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Info("No audio output ({}); playing silently", SDL_GetError());
        // Balances the successful init above; device_ stays false, so the destructor will not quit
        // the subsystem again.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    mixer_->AllocateChannels(32);
    // Must be set before the loop, because ApplyVolume returns early without a device.
    device_ = true;
    // What started before the device was there is heard from here on.
    for (auto* s : Sources())
        if (s->playing_) Play(*s);
}

void AudioSystem::Play(AudioSource& s) {
    AudioClip* clip = s.GetClip();
    auto* chunk = clip ? static_cast<Mix_Chunk*>(clip->Chunk()) : nullptr;
    if (!chunk) return;
    // The first -1 takes any free channel, and the last sets no time limit. If no channel is free
    // the result is -1, and the source runs on silently.
    s.channel_ = mixer_->PlayChannelTimed(-1, chunk, s.loop ? -1 : 0, -1);
    ApplyVolume(s);
}

AudioSystem::~AudioSystem() {
    if (device_) {
        mixer_->HaltChannel(-1);
        for (auto* s : Sources()) s->channel_ = -1;
        mixer_->CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // A system created later may have taken over as current, and it must stay so.
    if (g_current == this) g_current = nullptr;
}

AudioSystem* AudioSystem::Current() {
    return g_current;
}

void AudioSystem::BeforeSceneClear() {
    if (device_) mixer_->HaltChannel(-1);
}

void AudioSystem::Start(AudioSource& s) {
    // Stops an earlier run first, or a restart would leave the old sound on its channel.
    Halt(s);
    AudioClip* clip = s.GetClip();
    if (!clip) return;
    s.playing_ = true;
    s.elapsed_ = 0;
    if (device_) Play(s);
}

void AudioSystem::Halt(AudioSource& s) {
    if (device_ && s.channel_ >= 0) {
        AudioClip* clip = s.GetClip();
        // The mixer reuses channel numbers, so the channel is halted only if it still holds this
        // clip's chunk; otherwise another source's sound could be cut off.
        if (clip && mixer_->GetChunk(s.channel_) == clip->Chunk()) mixer_->HaltChannel(s.channel_);
    }
    s.channel_ = -1;
    s.playing_ = false;
}

void AudioSystem::ApplyVolume(AudioSource& s) {
    if (!device_ || s.channel_ < 0) return;
    const float v = s.mute ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f) * AudioListener::Volume();
    // Adding 0.5 rounds to the nearest step: 0.5 on the source and 0.5 on the listener give 0.25,
    // or 32 of 128.
    mixer_->Volume(s.channel_, static_cast<int>(v * MIX_MAX_VOLUME + 0.5f));
}

void AudioSystem::ApplyVolumes() {
    for (auto* s : Sources()) ApplyVolume(*s);
}

void AudioSystem::AfterUpdate() {
    // The device (and the mixer library) is opened once the first frame is out, so the
    // window shows without waiting for it.
    if (wantDevice_ && Time::FrameCount() > 1) OpenDevice();
    // Game time keeps silent playback in step with what routines wait for.
    const float dt = Time::DeltaTime();
    for (auto* s : Sources()) {
        if (!s->playing_) continue;
        s->elapsed_ += dt;
        AudioClip* clip = s->GetClip();
        const float len = clip ? clip->length() : 0;
        // A length of 0 must not enter the loop below, which would never end. A 2 second clip at
        // 4.5 seconds wraps to 0.5.
        if (s->loop && len > 0) {
            while (s->elapsed_ >= len) s->elapsed_ -= len;
        } else if (s->elapsed_ >= len) {
            s->playing_ = false;
            s->channel_ = -1;
        }
        // Applied every frame, so changes to volume, mute or the listener are heard while a sound
        // plays.
        if (device_ && s->playing_) ApplyVolume(*s);
    }
}

void AudioSource::Describe(Fields& f) {
    f("clip", clip);
    f("volume", volume);
    f("loop", loop);
    f("playOnAwake", playOnAwake);
    f("mute", mute);
}

void AudioSource::Awake() {
    Sources().push_back(this);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

AudioSource::~AudioSource() {
    if (g_current) g_current->Halt(*this);
    // Leaving the list keeps the loops over Sources from reaching a destroyed source.
    std::erase(Sources(), this);
}

const std::vector<AudioSource*>& AudioSource::All() {
    return Sources();
}

void AudioSource::Play() {
    if (!g_current) return;
    g_current->Start(*this);
}

void AudioSource::Stop() {
    if (g_current) g_current->Halt(*this);
    playing_ = false;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> c) {
    // Must come before the swap: Halt compares the channel's chunk with the current clip, so with
    // the new clip in place the old sound would play on.
    Stop();
    override_ = std::move(c);
}

void RegisterAudioComponents() {
    ComponentRegistry::Register<AudioSource>();
}

}  // namespace eng
