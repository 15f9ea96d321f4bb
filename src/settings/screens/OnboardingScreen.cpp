/*
 * Offers the onboarding texts and step rules to QML as plain values. QML holds the current step as
 * an integer and passes it to each query, where stepOf() turns it into an enumerator before the
 * text functions are asked. The object itself keeps no step, so moving forward or back is up to
 * the caller.
 */
#include "OnboardingScreen.h"

#include "OnboardingScreenTexts.h"

#include <QJSEngine>
#include <QVariantMap>

namespace {

// An index that matches no step is answered as readOnlyAndSelection, so the queries below accept
// any integer.
OnboardingStep stepOf(int index)
{
    return OnboardingSteps::fromRawValue(index).value_or(OnboardingStep::readOnlyAndSelection);
}

} // namespace

// The factory signature QML uses for singletons. Both engine arguments are ignored, and each call
// returns the same object, created at the first call and not deleted here.
OnboardingScreen *OnboardingScreen::create(QQmlEngine *, QJSEngine *)
{
    static OnboardingScreen *screen = new OnboardingScreen;
    // Without this the engine could take ownership and delete the object, while the static pointer
    // would go on being returned.
    QJSEngine::setObjectOwnership(screen, QJSEngine::CppOwnership);
    return screen;
}

QVariantList OnboardingScreen::permissionFacts() const
{
    QVariantList facts;
    // The keys symbol, title and detail are what QML reads from each fact, so they have to change
    // together with the screen.
    for (const OnboardingScreenTexts::Fact &fact : OnboardingScreenTexts::permissionFacts())
        facts << QVariantMap{{QStringLiteral("symbol"), fact.symbol},
                             {QStringLiteral("title"), fact.title},
                             {QStringLiteral("detail"), fact.detail}};
    return facts;
}

QString OnboardingScreen::permissionSummaryLabel() const
{
    return OnboardingScreenTexts::permissionSummaryLabel();
}
QString OnboardingScreen::permissionSummaryValue() const
{
    return OnboardingScreenTexts::permissionSummaryValue();
}
QString OnboardingScreen::permissionSummaryNote() const
{
    return OnboardingScreenTexts::permissionSummaryNote();
}

int OnboardingScreen::lastStep() const
{
    // The raw value of the last step in the list, in the same numbering stepOf() accepts.
    // constLast() requires a list that is not empty.
    return int(OnboardingSteps::allSteps().constLast());
}

QString OnboardingScreen::title(int step) const
{
    return OnboardingSteps::title(stepOf(step));
}
QString OnboardingScreen::subtitle(int step) const
{
    return OnboardingSteps::subtitle(stepOf(step));
}
QString OnboardingScreen::positionText(int step) const
{
    return OnboardingSteps::positionText(stepOf(step));
}

// The rows follow the order of the principles given for the step. Each carries its stored word as
// an id that does not depend on the language, next to the texts for display and the label.
QVariantList OnboardingScreen::principles(int step) const
{
    QVariantList rows;
    for (OnboardingPrinciple principle : OnboardingScreenTexts::principles(stepOf(step)))
        rows << QVariantMap{{QStringLiteral("id"), storedForm(principle)},
                            {QStringLiteral("symbol"), OnboardingScreenTexts::principleSymbol(principle)},
                            {QStringLiteral("title"), OnboardingPrinciples::title(principle)},
                            {QStringLiteral("statement"), OnboardingPrinciples::statement(principle)},
                            {QStringLiteral("label"), OnboardingScreenTexts::principleLabel(principle)}};
    return rows;
}

bool OnboardingScreen::showsPermissionSummary(int step) const
{
    return OnboardingScreenTexts::showsPermissionSummary(stepOf(step));
}

// The button rules from here on are decided per step elsewhere and only forwarded, so a change to
// them belongs in OnboardingScreenTexts.
bool OnboardingScreen::canGoBack(int step) const
{
    return OnboardingScreenTexts::canGoBack(stepOf(step));
}
bool OnboardingScreen::canSkip(int step) const
{
    return OnboardingScreenTexts::canSkip(stepOf(step));
}
bool OnboardingScreen::showsFinish(int step) const
{
    return OnboardingScreenTexts::showsFinish(stepOf(step));
}
QString OnboardingScreen::backValue(int step) const
{
    return OnboardingScreenTexts::backValue(stepOf(step));
}
