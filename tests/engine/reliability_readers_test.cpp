// What the effect reader accepts: files past its size cap are refused with one line, and a
// hostile document within the cap (deep nesting, a flood of keys) costs no crash. The layout
// reader's and the picture decoder's caps are checked beside those readers.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/headless.h"

using namespace stage;

namespace {

class EffectReaderTest : public test_support::HeadlessTest {
public:
    std::string write(const std::string& name, const std::string& content) {
        const std::string path = scratchDir() + name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
};

const std::string kHead = "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>";
const std::string kTail = "</dict></plist>\n";

TEST_F(EffectReaderTest, AFileOverTheCapIsRefusedWithOneLine) {
    const std::string body = "<key>maxParticles</key><integer>20</integer>";
    const std::string padding(ParticleSystem::kMaxFileBytes, ' ');
    const std::string atCap = kHead + body + padding.substr(0, ParticleSystem::kMaxFileBytes -
                                                                   kHead.size() - body.size() - kTail.size()) + kTail;
    ASSERT_EQ(atCap.size(), ParticleSystem::kMaxFileBytes);
    EXPECT_NE(ParticleSystem::create(write("at_cap.plist", atCap)), nullptr);
    EXPECT_TRUE(logLines().empty());

    clearLog();
    EXPECT_EQ(ParticleSystem::create(write("over_cap.plist", atCap + " ")), nullptr);
    EXPECT_EQ(logLines().size(), 1u);
    EXPECT_EQ(countLogged("over_cap.plist"), 1);
}

TEST_F(EffectReaderTest, HostileDocumentsWithinTheCapCostNoCrash) {
    struct Case {
        const char* what;
        std::string text;
    };
    std::string deep, flood;
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    for (int i = 0; i < 20000; ++i) flood += "<key>k" + std::to_string(i) + "</key><real>1e308</real>";
    const std::vector<Case> cases = {
        {"nesting a hundred thousand levels deep", kHead + deep + kTail},
        {"nesting inside a value", kHead + "<key>angle</key><real>" + deep + "</real>" + kTail},
        {"twenty thousand unknown keys", kHead + flood + kTail},
        {"every value out of range",
         kHead + "<key>maxParticles</key><integer>99999999</integer><key>particleLifespan</key><real>-5</real>"
                 "<key>emissionRate</key><real>1e30</real><key>startParticleSize</key><real>nan</real>" + kTail},
    };
    for (const Case& c : cases) {
        clearLog();
        ParticleSystem* system = ParticleSystem::create(write("hostile.plist", c.text));
        // Either no emitter or a safe one; whichever, the reader said what it thought once.
        EXPECT_LE(logLines().size(), 1u) << c.what;
        if (system) {
            for (int i = 0; i < 120; ++i) system->update(1.0f / 60);
            EXPECT_LE(system->getParticleCount(), 10000u) << c.what;
        }
    }
}

}  // namespace
