#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryFile>
#include <csignal>
#include <cstdio>

#include "Sound.h"
#include "TempFolder.h"
#include "TestBytes.h"

namespace {

// A PCM WAVE file with four bytes of silence.
Bytes TinyWave() {
    ByteWriter w;
    w.raw("RIFF").u32(36 + 4).raw("WAVE");
    w.raw("fmt ").u32(16).u16(1).u16(1).u32(22050).u32(44100).u16(2).u16(16);
    w.raw("data").u32(4).raw(Bytes(4, 0));
    return w.b;
}

}  // namespace

TEST(SoundLevels, VolumeSettingToHundredthsOfDecibel) {
    const struct {
        int percent, hdb;
    } rows[] = {{100, 0}, {90, -200}, {50, -1000}, {10, -1800}, {0, -2000}};
    for (const auto& r : rows) EXPECT_EQ(VolumeHundredthsDb(r.percent), r.hdb) << r.percent << " %";
}

TEST(SoundLevels, HundredthsOfDecibelToMixerVolume) {
    // gain = 10^(hdb / 2000), times 128, rounded.
    const struct {
        int hdb, volume;
    } rows[] = {{0, 128},    {-200, 102}, {-600, 64}, {-1000, 40},
                {-2000, 13}, {-10000, 0}, {500, 128}};
    for (const auto& r : rows) EXPECT_EQ(MixVolumeFromHundredthsDb(r.hdb), r.volume) << r.hdb;
}

TEST(SoundLevels, DiskSoundPanPerColumn) {
    const int expected[8] = {-7000, -5000, -3000, -1000, 1000, 3000, 5000, 7000};
    for (int c = 0; c < 8; ++c) EXPECT_EQ(DiskSoundPan(c), expected[c]) << "column " << c;
}

TEST(SoundLevels, PanAttenuatesTheFarSide) {
    const struct {
        int pan, left, right;
    } rows[] = {{0, 255, 255},   {-1000, 255, 81}, {1000, 81, 255},
                {-7000, 255, 0}, {7000, 0, 255},   {-600, 255, 128}};
    for (const auto& r : rows) {
        const TPanGains g = PanGainsFromHundredthsDb(r.pan);
        EXPECT_EQ(g.Left, r.left) << r.pan;
        EXPECT_EQ(g.Right, r.right) << r.pan;
    }
}

TEST(SoundOutput, NothingPlaysBeforeTheOutputStarts) {
    TSoundOutput out;
    EXPECT_FALSE(out.Started());
    EXPECT_EQ(out.Play(0, 0, 0), -1);
    EXPECT_FALSE(out.LoadFromFile("/nonexistent/sound.dat"));
}

// The game's sounds need the sound list and its disc sound "Down" in it.
TEST(SoundOutput, GameSoundsNeedTheListAndItsDiscSound) {
    TempFolder folder;
    auto writeList = [&](std::initializer_list<const char*> names) {
        ByteWriter w = CollectionStart();
        for (const char* name : names)
            w.u8(0x01).text("Name", name).binary("Wave.WAVE", TinyWave()).u8(0x00);
        folder.Write("sound.dat", CollectionEnd(w));
    };
    const std::string data = folder.Dir().string() + "/";
    TSoundOutput out;
    EXPECT_FALSE(out.LoadGameSounds(data)) << "no sound list";
    EXPECT_EQ(out.DiskSoundIndex(), -1);

    writeList({"Click", "Clap"});
    EXPECT_FALSE(out.LoadGameSounds(data)) << "no disc sound";
    EXPECT_EQ(out.DiskSoundIndex(), -1);

    writeList({"Click", "Clap", "down"});
    ASSERT_TRUE(out.LoadGameSounds(data));
    EXPECT_EQ(out.DiskSoundIndex(), 2);
}

TEST(SoundOutput, PlaysAndWaitsOnTheDummyDevice) {
    TSoundOutput out;
    // The shipped sound list when it is built; the check below needs only the device.
    out.LoadFromFile(std::string(QUORVEL_DIR) + "Data/sound.dat");
    ASSERT_TRUE(out.Start()) << "the dummy audio driver should open";
    if (out.Waves().Count() > 0) {
        const int click = out.IndexOf("Click");
        ASSERT_GE(click, 0);
        EXPECT_GE(out.Play(click, -200, 0), 0);
        EXPECT_GT(out.LengthMs(click), 0);
        EXPECT_GE(out.Play(out.IndexOf("Down"), 0, DiskSoundPan(0)), 0);
    }
    EXPECT_EQ(out.Play(-1, 0, 0), -1);
    out.Stop();
    EXPECT_FALSE(out.Started());
}

// Starting the sound output must leave SIGTERM and SIGINT to their default action:
// a game whose audio library swallowed them could not be stopped by the desktop.
TEST(SoundOutput, LeavesTerminationSignalsAlone) {
    TSoundOutput out;
    ASSERT_TRUE(out.Start());
    for (int sig : {SIGTERM, SIGINT}) {
        struct sigaction sa {};
        ASSERT_EQ(sigaction(sig, nullptr, &sa), 0);
        EXPECT_EQ(sa.sa_handler, SIG_DFL) << "signal " << sig;
    }
    out.Stop();
}

// Without a sound device the program says so once, in its own words, and the sound
// library's own complaints ("ALSA lib ...") stay off the terminal. ALSA is pointed at a
// card that does not exist; where something else still plays (a sound server behind
// ALSA's default device), there is nothing to see.
TEST(SoundOutput, NoDeviceIsSaidOnceAndTheLibraryKeepsQuiet) {
    const QByteArray driver = qgetenv("SDL_AUDIODRIVER");
    qputenv("SDL_AUDIODRIVER", "alsa");
    qputenv("ALSA_CARD", "quorvel-no-such-card");
    QTemporaryFile log;
    ASSERT_TRUE(log.open());
    std::fflush(stderr);
    const int saved = dup(2);
    ASSERT_GE(saved, 0);
    ASSERT_GE(dup2(log.handle(), 2), 0);
    bool started = false;
    for (int i = 0; i < 2; ++i) {
        TSoundOutput out;
        started = out.Start() || started;
        out.Stop();
    }
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    qunsetenv("ALSA_CARD");
    qputenv("SDL_AUDIODRIVER", driver);
    if (started) GTEST_SKIP() << "a sound device answered through ALSA's default device";
    QFile read(log.fileName());
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    const QString said = QString::fromUtf8(read.readAll());
    EXPECT_FALSE(said.contains(QStringLiteral("ALSA lib"))) << said.toStdString();
    EXPECT_EQ(said.count(QStringLiteral("no sound device: playing without sound\n")), 1)
        << said.toStdString();
}
