/*
 * Keeps a filtered, sorted copy of the view model's applications and serves it as list rows. A new
 * view model, search text or order, and each derivedValuesChanged(), lead to refresh(), which
 * rebuilds the rows, resets the model only if they differ, and then looks up the selected row. The
 * setters store their value, refresh, and emit their own signal last, so a handler of that signal
 * finds rows that already match.
 */
#include "FilteredApplicationListModel.h"

#include "ApplicationBrowserFilter.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

QString trBrowser(const char *text)
{
    return QCoreApplication::translate("ApplicationBrowser", text);
}

// These texts are what sortOption() returns, setSortOption() accepts and sortOptions() lists as
// "id", so changing one changes what QML must pass.
const char *orderID(ApplicationSortOption option)
{
    switch (option) {
    case ApplicationSortOption::name:
        return "name";
    case ApplicationSortOption::size:
        return "size";
    case ApplicationSortOption::modified:
        return "modified";
    }
    return "name";
}

// Serves both the picker's list and the lookup in setSortOption(), so an order left out here can
// be neither offered nor set.
constexpr ApplicationSortOption allOrders[]{ApplicationSortOption::name, ApplicationSortOption::size,
                                            ApplicationSortOption::modified};

} // namespace

FilteredApplicationListModel::FilteredApplicationListModel(QObject *parent) : QAbstractListModel(parent) {}

void FilteredApplicationListModel::setViewModel(UninstallerViewModel *viewModel)
{
    if (m_viewModel == viewModel)
        return;
    // Without this the former view model would go on triggering refreshes, and setting it again
    // later would connect it twice.
    if (m_viewModel)
        disconnect(m_viewModel, nullptr, this, nullptr);
    m_viewModel = viewModel;
    if (viewModel) {
        connect(viewModel, &UninstallerViewModel::derivedValuesChanged, this,
                &FilteredApplicationListModel::refresh);
    }
    // Needed for a null view model too: it empties the rows and sets the selected row to -1.
    refresh();
    Q_EMIT viewModelChanged();
}

void FilteredApplicationListModel::setSearchText(const QString &text)
{
    if (m_searchText == text)
        return;
    m_searchText = text;
    refresh();
    Q_EMIT searchTextChanged();
}

QString FilteredApplicationListModel::sortOption() const
{
    return QString::fromLatin1(orderID(m_order));
}

void FilteredApplicationListModel::setSortOption(const QString &option)
{
    // An unknown text matches no candidate and the current order is skipped; either way nothing
    // changes and no signal is emitted.
    for (ApplicationSortOption candidate : allOrders) {
        if (option == QLatin1String(orderID(candidate)) && candidate != m_order) {
            m_order = candidate;
            refresh();
            Q_EMIT sortOptionChanged();
            return;
        }
    }
}

QVariantList FilteredApplicationListModel::sortOptions() const
{
    QVariantList options;
    for (ApplicationSortOption option : allOrders) {
        options.append(QVariantMap{{QStringLiteral("id"), QString::fromLatin1(orderID(option))},
                                   {QStringLiteral("title"), ApplicationSortOptions::localizedName(option)}});
    }
    return options;
}

void FilteredApplicationListModel::refresh()
{
    QList<InstalledApplication> rows;
    if (m_viewModel)
        rows = ApplicationBrowserFilter::filteredApplications(m_viewModel->applications(), m_searchText,
                                                              m_order);
    // A reset makes attached views rebuild their rows, so it is spared when the new rows equal the
    // old ones.
    if (rows != m_rows) {
        // Taken before the swap. Going from 12 rows to 12 different ones resets the model but does
        // not emit countChanged().
        const int before = count();
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        if (count() != before)
            Q_EMIT countChanged();
    }
    // Runs even when the rows stayed the same, since the selection alone may have changed.
    findSelectedRow();
}

void FilteredApplicationListModel::findSelectedRow()
{
    const std::optional<QString> selected = m_viewModel ? m_viewModel->selectedApplicationID() : std::nullopt;
    // With nothing selected, `selected` is empty and equals no id, so the search ends in -1.
    const auto found = std::ranges::find_if(
        m_rows, [&selected](const InstalledApplication &application) { return application.id == selected; });
    const int row = found == m_rows.end() ? -1 : int(found - m_rows.begin());
    if (row == m_selectedRow)
        return;
    m_selectedRow = row;
    Q_EMIT selectedRowChanged();
}

int FilteredApplicationListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is one of its rows, and rows have no children.
    return parent.isValid() ? 0 : count();
}

QVariant FilteredApplicationListModel::data(const QModelIndex &index, int role) const
{
    // Refuses an index that is out of range, belongs to another model or has a parent, so the row
    // needs no further check below.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const InstalledApplication &application = m_rows[index.row()];
    switch (Role(role)) {
    case Role::applicationID:
        return application.id;
    case Role::name:
        return application.name;
    case Role::path:
        return application.path;
    case Role::bundleIdentifier:
        return application.bundleIdentifier.value_or(QString());
    case Role::versionLine:
        return versionLine(application);
    case Role::accessibleLabel:
        return accessibleLabel(application);
    }
    return {};
}

QHash<int, QByteArray> FilteredApplicationListModel::roleNames() const
{
    return {{int(Role::applicationID), "applicationID"},
            {int(Role::name), "name"},
            {int(Role::path), "path"},
            {int(Role::bundleIdentifier), "bundleIdentifier"},
            {int(Role::versionLine), "versionLine"},
            {int(Role::accessibleLabel), "accessibleLabel"}};
}

QString FilteredApplicationListModel::versionLine(const InstalledApplication &application)
{
    return application.version ? trBrowser("版本 %1").arg(*application.version) : trBrowser("版本未知");
}

QString FilteredApplicationListModel::accessibleLabel(const InstalledApplication &application)
{
    // Both values go into a single arg() call, so that a "%1" or "%2" within an application's name
    // is not replaced by the version.
    return trBrowser("%1，%2").arg(application.name, application.version.value_or(trBrowser("版本未知")));
}
