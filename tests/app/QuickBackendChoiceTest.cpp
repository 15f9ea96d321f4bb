/*
 * Runs QuickBackendChoice::choose over a table of environments and renderer names, and checks both
 * the backend it picks and whether it had to ask for the renderer at all.
 */
#include "QuickBackendChoice.h"

#include <gtest/gtest.h>

namespace {

// One row: the variables set, the renderer name the callback would give, and the outcome.
struct QuickBackendCase
{
    const char *name;
    QList<std::pair<QString, QString>> environment;
    QByteArray renderer;
    QuickBackendChoice::Backend expected;
    // False where the environment alone settles the choice, so that the renderer need not be
    // looked up.
    bool rendererAsked;
};

// Starts from an empty environment, so variables of the machine that runs the test cannot reach
// the choice.
QProcessEnvironment quickBackendEnvironment(const QList<std::pair<QString, QString>> &values)
{
    QProcessEnvironment environment;
    for (const auto &[name, value] : values)
        environment.insert(name, value);
    return environment;
}

} // namespace

TEST(QuickBackendChoiceTest, SoftwareRasterizersGetTheSoftwareBackendAndTheUsersChoiceStands)
{
    using enum QuickBackendChoice::Backend;
    // The name holds "LLVM", and so does one of the graphics processor rows, so that word alone
    // must not select software.
    const QByteArray llvmpipe = "llvmpipe (LLVM 15.0.6, 256 bits)";
    // Where the environment decides, the row carries a renderer that would lead to the opposite
    // answer.
    const QuickBackendCase cases[] = {
        {"Mesa's llvmpipe", {}, llvmpipe, software, true},
        {"Mesa's softpipe", {}, "softpipe", software, true},
        {"Mesa's swrast", {}, "swrast", software, true},
        {"Mesa's classic rasterizer", {}, "Mesa X11 Software Rasterizer", software, true},
        {"a graphics processor", {}, "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", unchanged, true},
        {"another graphics processor", {}, "NVIDIA GeForce GTX 1080/PCIe/SSE2", unchanged, true},
        {"no OpenGL at all", {}, QByteArray(), unchanged, true},
        {"the user's backend over llvmpipe",
         {{u"QT_QUICK_BACKEND"_qs, u"rhi"_qs}},
         llvmpipe,
         unchanged,
         false},
        {"the user's software backend",
         {{u"QT_QUICK_BACKEND"_qs, u"software"_qs}},
         llvmpipe,
         unchanged,
         false},
        {"Mesa told to draw in software",
         {{u"LIBGL_ALWAYS_SOFTWARE"_qs, u"1"_qs}},
         "Intel HD",
         software,
         false},
        {"Mesa's software flag turned off",
         {{u"LIBGL_ALWAYS_SOFTWARE"_qs, u"0"_qs}},
         "Intel HD",
         unchanged,
         true},
        {"Gallium told to use llvmpipe",
         {{u"GALLIUM_DRIVER"_qs, u"llvmpipe"_qs}},
         "Intel HD",
         software,
         false},
        {"Gallium told to use a hardware driver",
         {{u"GALLIUM_DRIVER"_qs, u"radeonsi"_qs}},
         "AMD",
         unchanged,
         true},
    };
    for (const QuickBackendCase &c : cases) {
        // Fresh for each row; the callback sets it, which shows whether choose() called it.
        bool asked = false;
        const auto chosen = QuickBackendChoice::choose(quickBackendEnvironment(c.environment), [&] {
            asked = true;
            return c.renderer;
        });
        EXPECT_EQ(chosen, c.expected) << c.name;
        EXPECT_EQ(asked, c.rendererAsked) << c.name;
    }
}
