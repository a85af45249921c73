// Particle effects from property lists: good files emit and finish, bad values are repaired
// with one log line, malformed files give no emitter.
#include "render_support.h"

using namespace stage;
using namespace render_test;

namespace {

// The body goes in unescaped, so callers must pass finished key/value pairs such as those entry()
// builds.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n" + body +
           "</dict></plist>\n";
}

// The type names both tags and the value is copied as it stands, which lets a case put text like
// "abc" inside a real element.
std::string entry(const std::string& key, const std::string& value, const char* type = "real") {
    return "<key>" + key + "</key><" + type + ">" + value + "</" + type + ">\n";
}

// With angle 90, speed 100 and no variances given, the particles go straight up from (320, 480),
// which the pixel scan in the first test relies on.
std::string goodBody() {
    return entry("duration", "0.2") + entry("maxParticles", "20", "integer") +
           entry("particleLifespan", "0.5") + entry("speed", "100") + entry("angle", "90") +
           entry("startParticleSize", "10") + entry("finishParticleSize", "2") + entry("startColorRed", "1") +
           entry("startColorGreen", "1") + entry("startColorBlue", "0") + entry("startColorAlpha", "1") +
           entry("finishColorRed", "1") + entry("finishColorGreen", "1") + entry("finishColorBlue", "0") +
           entry("finishColorAlpha", "1") + entry("sourcePositionx", "320") +
           entry("sourcePositiony", "480") + entry("emitterType", "0", "integer") +
           entry("blendFuncSource", "770", "integer") + entry("blendFuncDestination", "1", "integer");
}

// Calls update directly in fixed steps of 1/60 s without drawing a frame, so 0.1 s is about six
// updates. The pointer is used on every step, so the system must stay alive even if it leaves the
// scene partway.
void simulate(ParticleSystem* system, float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) system->update(1.0f / 60);
}

TEST_F(RenderTest, GoodEffectEmitsDrawsAndRemovesItselfWhenAsked) {
    const std::string path = writeScratch("stars.plist", plist(goodBody()));
    clearLog();
    ParticleSystem* system = ParticleSystem::create(path);
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(logLines().empty());
    EXPECT_EQ(system->getPosition(), Vec2(320, 480));  // the file places the emitter
    system->setAutoRemoveOnFinish(true);
    scene()->addChild(system);
    ImageRef warmup(frame());
    simulate(system, 0.1f);
    EXPECT_GT(system->getParticleCount(), 0u);
    EXPECT_LE(system->getParticleCount(), 20u);
    // Forgets the warmup frame's quads. The emitter is the only thing this test adds to the scene,
    // so the next frame should count one quad per live particle.
    renderer()->resetCounters();
    ImageRef image(frame());
    EXPECT_EQ(renderer()->getQuadCount(), system->getParticleCount());
    // Particles rise from the source in yellow (no texture: plain squares).
    bool yellowAbove = false;
    // After 0.1 s at speed 100 a particle has climbed about 10 units at most, so 60 rows up the
    // source's column are plenty; one yellow pixel ends the search.
    for (int y = 480; y < 540 && !yellowAbove; ++y) {
        const RGBA p = unpack(worldPixel(image.get(), 320, float(y)));
        yellowAbove = p.r > 200 && p.g > 200 && p.b < 60;
    }
    EXPECT_TRUE(yellowAbove);
    // The system takes itself out of the scene during the next simulate. This reference keeps it
    // alive for the remaining updates and the checks after them, and the release below balances
    // it.
    system->retain();
    // Emission ends at 0.2 s and the last particle dies 0.5 s later, so 0.7 s would do; with the
    // 0.1 s already run this reaches 1.1 s.
    simulate(system, 1.0f);  // duration over, every particle dead
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_EQ(system->getParent(), nullptr);
    system->release();
}

// Equal maximum and minimum radii hold every particle 50 units from the source, while an angle
// variance of 180 spreads them around the whole circle.
TEST_F(RenderTest, RadiusModeCirclesTheSource) {
    const std::string path = writeScratch(
        "ring.plist",
        plist(entry("emitterType", "1", "integer") + entry("maxRadius", "50") + entry("minRadius", "50") +
              entry("rotatePerSecond", "90") + entry("particleLifespan", "2") +
              entry("maxParticles", "30", "integer") + entry("angleVariance", "180")));
    ParticleSystem* system = ParticleSystem::create(path);
    ASSERT_NE(system, nullptr);
    system->setPosition(320, 480);
    scene()->addChild(system);
    frame()->release();
    // Well under the 2 s lifespan, so the particles emitted so far are still alive when the frame
    // is drawn.
    simulate(system, 0.5f);
    ASSERT_GT(system->getParticleCount(), 0u);
    ImageRef image(frame());
    // 8-unit squares on the circle of radius 50: lit pixels only in the ring 40..60.
    int ring = 0, elsewhere = 0;
    // The scan reaches 90 units each way, past the ring's outer edge, so stray particles inside or
    // outside it are counted too. Half the diagonal of an 8-unit square is about 5.7, so lit
    // pixels should lie between about 44 and 56 from the centre, within the 40..60 allowed.
    for (int y = 480 - 90; y <= 480 + 90; ++y)
        for (int x = 320 - 90; x <= 320 + 90; ++x) {
            const RGBA p = unpack(worldPixel(image.get(), float(x), float(y)));
            if (p.r + p.g + p.b < 30) continue;
            const float d = std::hypot(float(x - 320), float(y - 480));
            (d >= 40 && d <= 60 ? ring : elsewhere) += 1;
        }
    EXPECT_GT(ring, 0);
    EXPECT_EQ(elsewhere, 0);
}

// The name serves as both the scratch file's name and the test's suffix, so it may hold only
// letters, digits and underscores. The particle limit is an upper bound, not an expected count.
struct BadValues {
    const char* name;
    std::string body;
    std::vector<std::string> reported;  // keys the log line must name
    size_t maxParticlesAfterRepair;
};

class BadParticleValues : public RenderTest, public ::testing::WithParamInterface<BadValues> {};

TEST_P(BadParticleValues, RepairedWithOneLogLine) {
    const BadValues& c = GetParam();
    const std::string path = writeScratch(std::string(c.name) + ".plist", plist(c.body));
    clearLog();
    ParticleSystem* system = ParticleSystem::create(path);
    ASSERT_NE(system, nullptr);
    // Fatal on purpose: the checks below index the first line. One line must name all the bad keys
    // together, not one line per key.
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_NE(logLines()[0].find(c.name), std::string::npos) << logLines()[0];
    for (const std::string& key : c.reported)
        EXPECT_NE(logLines()[0].find(key), std::string::npos) << key << " in " << logLines()[0];
    scene()->addChild(system);
    // Long enough for emission to run up against the repaired limit; lifespans of 5 and 100 s in
    // the count cases keep particles from dying meanwhile.
    simulate(system, 2.0f);
    EXPECT_LE(system->getParticleCount(), c.maxParticlesAfterRepair);
    frame()->release();  // draws whatever is left without trouble
}

// A count of -5 must leave at most 1 particle and 1e8 at most 10000. In the zero_life case only
// the negative variance has to be named, not the lifespan of 0. Keys are matched as substrings, so
// "blendFunc" is satisfied by either blend key.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadParticleValues,
    ::testing::Values(BadValues{"negative_count",
                                entry("maxParticles", "-5", "integer") + entry("particleLifespan", "5"),
                                {"maxParticles"},
                                1},
                      BadValues{"huge_count",
                                entry("maxParticles", "1e8") + entry("particleLifespan", "100"),
                                {"maxParticles"},
                                10000},
                      BadValues{"not_numbers",
                                entry("particleLifespan", "abc") + entry("speed", "nan") +
                                    entry("angle", "inf") + entry("maxParticles", "10", "integer"),
                                {"particleLifespan", "speed", "angle"},
                                10},
                      BadValues{"out_of_range",
                                entry("startColorRed", "3.5") + entry("finishColorAlpha", "-1") +
                                    entry("startParticleSize", "-20") + entry("duration", "-7") +
                                    entry("maxParticles", "5", "integer"),
                                {"startColorRed", "finishColorAlpha", "startParticleSize", "duration"},
                                5},
                      BadValues{"bad_modes",
                                entry("emitterType", "7", "integer") +
                                    entry("blendFuncSource", "12345", "integer") +
                                    entry("maxParticles", "3", "integer"),
                                {"emitterType", "blendFunc"},
                                3},
                      BadValues{"zero_life",
                                entry("particleLifespan", "0") + entry("particleLifespanVariance", "-2") +
                                    entry("maxParticles", "4", "integer"),
                                {"particleLifespanVariance"},
                                4}),
    [](const ::testing::TestParamInfo<BadValues>& info) { return std::string(info.param.name); });

// Unlike the names above, these include the extension and are used as file names unchanged.
struct Malformed {
    const char* name;
    const char* content;  // null: no file
};

class MalformedParticleFile : public RenderTest, public ::testing::WithParamInterface<Malformed> {};

TEST_P(MalformedParticleFile, OneLogLineAndNull) {
    const Malformed& c = GetParam();
    // Taken separately from writing, so the case with no content still has a path to ask for.
    std::string path = scratchFile(c.name);
    if (c.content) writeScratch(c.name, c.content);
    clearLog();
    EXPECT_EQ(ParticleSystem::create(path), nullptr);
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_NE(logLines()[0].find(c.name), std::string::npos) << logLines()[0];
}

// The cases fail at different stages: no file at all, text that is not XML, XML ending inside a
// value, a complete document with an array where the dictionary belongs, and a file of zero bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedParticleFile,
    ::testing::Values(Malformed{"missing.plist", nullptr}, Malformed{"not_xml.plist", "{ \"json\": true }"},
                      Malformed{"cut_off.plist",
                                "<?xml version=\"1.0\"?><plist><dict><key>speed</key><real>1"},
                      Malformed{"no_dict.plist", "<?xml version=\"1.0\"?><plist><array/></plist>"},
                      Malformed{"empty.plist", ""}),
    [](const ::testing::TestParamInfo<Malformed>& info) {
        std::string n = info.param.name;
        // GoogleTest allows only letters, digits and underscores in these names, so
        // "cut_off.plist" becomes "cut_off_plist". The cast matters because isalnum is undefined
        // for negative char values.
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// The effect is otherwise the good one, so the missing picture is the only thing wrong: it must be
// logged once, yet the emitter is still created and draws quads.
TEST_F(RenderTest, MissingParticlePictureFallsBackToSquares) {
    const std::string path = writeScratch(
        "textured.plist", plist(goodBody() + entry("textureFileName", "no_such_star.png", "string")));
    clearLog();
    ParticleSystem* system = ParticleSystem::create(path);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(countLogged("no_such_star.png"), 1);
    scene()->addChild(system);
    simulate(system, 0.1f);
    renderer()->resetCounters();
    frame()->release();
    EXPECT_GT(renderer()->getQuadCount(), 0u);
}

}  // namespace
