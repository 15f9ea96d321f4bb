#pragma once

// How Qt Quick draws every window of the application, set once on the UI thread after the
// application object exists and before any window is made: the Basic controls style, and text
// rasterised natively. The application's entry point and the screen tests' entry point both call
// it, so the tests' pictures show what the application draws.
namespace QuickPreparation {

void prepare();

} // namespace QuickPreparation
