/*
 * Tests sound playback and the reading of WAV files, without needing a sound card. Small WAV files
 * are written into a temporary content folder, loaded through the engine's resources, and played
 * by an AudioSource while the test moves the engine's clock with Advance. The later tests look at
 * the clip alone: its length must follow from the file's headers, and a file that cannot give one
 * must load as null.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/log/LogCapture.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/TestEngine.h"

namespace {

/// Whether the process has loaded the mixer library.
bool MixerLoaded() {
    // Linux lists the files mapped into the process here, so a shared library shows up by its path
    // once it is loaded, even if that happens long after start.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libSDL2_mixer") != std::string::npos) return true;
    return false;
}

// A mono 16-bit WAV of the given length, all silence.
void WriteWav(const std::filesystem::path& file, float seconds) {
    // The fraction of a frame is cut off. Half a second gives 11025 frames, and at two bytes a
    // frame 22050 bytes of samples.
    const uint32_t rate = 22050, frames = static_cast<uint32_t>(seconds * static_cast<float>(rate)), bytes = frames * 2;
    std::ofstream out(file, std::ios::binary);
    // Numbers go out in the machine's own byte order, which matches the little-endian WAV format
    // only on a little-endian host.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own eight bytes: 4 for "WAVE", 24 for the format chunk with its
    // header and 8 for the data header make 36, plus the samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    // Format code 1 is plain PCM, and the 1 after it is the channel count.
    u16(1);
    u16(1);
    u32(rate);
    // Bytes per second, then bytes per frame and bits per sample; the three have to agree with the
    // rate and the single channel.
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (uint32_t i = 0; i < frames; ++i) u16(0);
}

}  // namespace

TEST(AudioSource, PlaysOnTheSilentBackendForTheClipsLength) {
    const auto dir = test::TempDir("audio_content");
    // WriteWav does not create folders, so the folder must exist before the file is opened.
    std::filesystem::create_directories(dir / "Sound");
    WriteWav(dir / "Sound/Win.wav", 0.5f);
    test::TestEngine e("audio_silent", dir);
    auto* audio = e->FindSystem<eng::AudioSystem>();
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->Silent());
    auto* obj = eng::Instantiate(*eng::Template::FromText(
        R"({ "name": "AudioSource", "components": [ { "type": "AudioSource", "clip": "Sound/Win", "volume": 0.8 } ] })"));
    auto* src = obj->GetComponent<eng::AudioSource>();
    ASSERT_NE(src->GetClip(), nullptr);
    EXPECT_NEAR(src->GetClip()->length(), 0.5f, 1e-3f);
    EXPECT_FALSE(src->isPlaying());
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    // 0.3 s is inside the 0.5 s clip; the second advance reaches 0.6 s, past its end, and the
    // source must stop by itself.
    e->Advance(0.3f);
    EXPECT_TRUE(src->isPlaying());
    e->Advance(0.3f);
    EXPECT_FALSE(src->isPlaying());
    // Stopped by hand, and stopped when its object is hidden.
    src->Play();
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
    src->loop = true;
    src->Play();
    // Two seconds are four lengths of the clip, so only looping keeps it playing.
    e->Advance(2);
    EXPECT_TRUE(src->isPlaying());
    obj->SetActive(false);
    EXPECT_FALSE(src->isPlaying());
    eng::AudioListener::SetVolume(0);
    EXPECT_EQ(eng::AudioListener::Volume(), 0);
    // The volume is set on the class and not on one object, so it is put back for whatever runs
    // next in this process.
    eng::AudioListener::SetVolume(1);
}

// A run that plays silently never loads the mixer; one with a device opens it once the first
// frame is out, and a sound started before is heard from then on.
TEST(AudioSource, TheMixerIsOpenedOnlyForADeviceAndAfterTheFirstFrame) {
    const auto dir = test::TempDir("audio_device_content");
    std::filesystem::create_directories(dir / "Sound");
    WriteWav(dir / "Sound/Loop.wav", 0.5f);
    test::TestEngine e("audio_device", dir);
    auto* obj = eng::Instantiate(*eng::Template::FromText(
        R"({ "name": "AudioSource", "components": [ { "type": "AudioSource", "clip": "Sound/Loop", "loop": true } ] })"));
    auto* src = obj->GetComponent<eng::AudioSource>();
    src->Play();
    e->Advance(0.2f);
    // This has to be checked before the device part below, which loads the library into this same
    // process.
    EXPECT_FALSE(MixerLoaded()) << "a windowless run plays silently";

    // SDL's dummy driver accepts sound without any hardware. The last argument 0 keeps a driver
    // already chosen in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    {
        // A second audio system that wants a device, living beside the engine's silent one. The
        // block ends its life before the engine goes away.
        eng::AudioSystem device(true);
        src->Play();
        EXPECT_TRUE(device.Silent());
        EXPECT_FALSE(MixerLoaded()) << "not before the first frame is out";
        // The test calls this by hand to mark the end of the first frame. The source is already
        // playing at this point, so the sound has to be carried over to the newly opened mixer.
        device.AfterUpdate();
        EXPECT_FALSE(device.Silent());
        EXPECT_TRUE(MixerLoaded());
        EXPECT_TRUE(src->isPlaying());
        ASSERT_NE(src->GetClip(), nullptr);
        EXPECT_NE(src->GetClip()->Chunk(), nullptr) << "the playing sound reached the mixer";
    }
}

// A clip's length comes from the file's chunk headers: chunks the game does not use are
// stepped over, and a file without plain samples is refused rather than given a wrong length.
TEST(AudioClip, TheLengthIsReadFromTheChunksOfTheFile) {
    auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto format = [&](uint16_t code, uint16_t channels, uint32_t rate, uint16_t bits) {
        // The derived fields follow from the arguments: mono 16-bit at 22050 gives 44100 bytes per
        // second and 2 bytes per frame.
        return "fmt " + u32(16) + u16(code) + u16(channels) + u32(rate) + u32(rate * channels * bits / 8) +
               u16(static_cast<uint16_t>(channels * bits / 8)) + u16(bits);
    };
    auto data = [&](uint32_t bytes) { return "data" + u32(bytes) + std::string(bytes, '\0'); };
    auto wave = [&](const std::string& chunks) { return "RIFF" + u32(4 + chunks.size()) + "WAVE" + chunks; };
    // The expected length is the data size over the bytes per second: 22050 / 44100 = 0.5, 11025 /
    // 22050 = 0.5 and 32000 / 32000 = 1. The list chunk holds 3 bytes and is followed by one pad
    // byte, because RIFF chunks start at even offsets; a reader that forgets the pad misses the
    // format chunk.
    struct Case {
        const char* name;
        std::string bytes;
        float length;  ///< negative: refused
    } cases[] = {
        {"mono 16-bit", wave(format(1, 1, 22050, 16) + data(22050)), 0.5f},
        {"stereo 8-bit behind a list chunk of odd size",
         wave("LIST" + u32(3) + "abc" + std::string(1, '\0') + format(1, 2, 11025, 8) + data(11025)), 0.5f},
        {"float samples", wave(format(3, 1, 8000, 32) + data(32000)), 1.0f},
        {"compressed samples", wave(format(2, 1, 22050, 4) + data(1000)), -1},
        {"no samples", wave(format(1, 1, 22050, 16)), -1},
        {"samples before the format", wave(data(100) + format(1, 1, 22050, 16)), -1},
    };
    const auto dir = test::TempDir("audio_chunks_content");
    std::filesystem::create_directories(dir / "Sound");
    test::TestEngine e("audio_chunks", dir);
    eng::LogCapture quiet;
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets its own name, so a cached result of one can't answer for another.
        const std::string name = "Sound/Clip" + std::to_string(n++);
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before Load reads it.
        std::ofstream(dir / (name + ".wav"), std::ios::binary) << c.bytes;
        const auto clip = e->GetResources().Load<eng::AudioClip>(name);
        if (c.length < 0) {
            EXPECT_EQ(clip, nullptr) << c.name;
        } else {
            ASSERT_NE(clip, nullptr) << c.name;
            EXPECT_NEAR(clip->length(), c.length, 1e-4f) << c.name;
        }
    }
}

TEST(AudioClip, ADamagedFileIsRefused) {
    const auto dir = test::TempDir("audio_bad_content");
    std::filesystem::create_directories(dir / "Sound");
    std::ofstream(dir / "Sound/Broken.wav") << "not a wave";
    test::TestEngine e("audio_bad", dir);
    EXPECT_EQ(e->GetResources().Load<eng::AudioClip>("Sound/Broken"), nullptr);
}
