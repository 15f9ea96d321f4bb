/*
 * Turns the update flow model's current phase into the page's text and numbers on every read,
 * caching nothing. Phase-dependent getters go through phase(), which answers idle without a model,
 * and leave the wording to AboutPageTexts. The model's signals are forwarded as stateChanged,
 * which makes QML bindings read the getters again.
 */
#include "AboutPagePresenter.h"

#include "AboutPageTexts.h"

AboutPagePresenter::AboutPagePresenter(QObject *parent) : QObject(parent) {}

void AboutPagePresenter::setModel(UpdateFlowModel *model)
{
    if (m_model == model)
        return;
    // Also drops the lambda connected to destroyed below, since this object is its context;
    // otherwise a replaced model would still trigger updates.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (m_model) {
        connect(m_model, &UpdateFlowModel::phaseChanged, this, &AboutPagePresenter::stateChanged);
        connect(m_model, &UpdateFlowModel::relaunchStateChanged, this, &AboutPagePresenter::stateChanged);
        // QPointer is already null when destroyed is emitted, so bindings that read again here get
        // the no-model values.
        connect(m_model, &QObject::destroyed, this, [this] {
            Q_EMIT modelChanged();
            Q_EMIT stateChanged();
        });
    }
    Q_EMIT modelChanged();
    Q_EMIT stateChanged();
}

UpdatePhase AboutPagePresenter::phase() const
{
    return m_model ? m_model->phase() : UpdatePhase::idle();
}

QString AboutPagePresenter::phaseKind() const
{
    return storedForm(phase().kind);
}

bool AboutPagePresenter::isCheckEnabled() const
{
    // The model is tested separately because phase() alone would make a missing model look like a
    // real idle one.
    return m_model && AboutPageTexts::isCheckEnabled(phase().kind);
}

QString AboutPagePresenter::statusLine() const
{
    return AboutPageTexts::statusLine(phase());
}

QString AboutPagePresenter::detailLine() const
{
    return AboutPageTexts::detailLine(phase());
}

double AboutPagePresenter::progressValue() const
{
    return double(phase().received);
}

double AboutPagePresenter::progressTotal() const
{
    // An expected size of 0 gives 1.0, so the bar never has an empty range.
    return double(AboutPageTexts::progressTotal(phase().expected));
}

QString AboutPagePresenter::confirmationMessage() const
{
    return AboutPageTexts::confirmationMessage(phase());
}

bool AboutPagePresenter::isRelaunching() const
{
    return m_model && m_model->isRelaunching();
}

bool AboutPagePresenter::relaunchFailed() const
{
    return m_model && m_model->relaunchFailed();
}

QString AboutPagePresenter::pendingLine() const
{
    if (!m_model || m_model->pendingVersion().isEmpty() || phase().kind == UpdatePhase::Kind::installed)
        return {};
    return AboutPageTexts::pendingLine(m_model->pendingVersion());
}

QString AboutPagePresenter::relaunchFailure() const
{
    return AboutPageTexts::relaunchFailure();
}

QString AboutPagePresenter::versionLine() const
{
    // Notified by modelChanged only: a phase change does not make QML read this again.
    return m_model ? m_model->versionLine() : QString();
}

QString AboutPagePresenter::channelLine() const
{
    return m_model ? m_model->channelLine() : QString();
}

QString AboutPagePresenter::copyright() const
{
    return m_model ? m_model->info().copyright : QString();
}

QString AboutPagePresenter::sheetText(const QString &resourceName) const
{
    return AboutPageTexts::sheetText(m_model ? m_model->bundle() : ApplicationBundle(), resourceName);
}
