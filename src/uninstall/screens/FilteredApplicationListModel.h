#pragma once

#include "ApplicationSortOption.h"
#include "InstalledApplication.h"
#include "UninstallerViewModelType.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The application browser's list: the view model's visible applications filtered by the section's
// search text and sorted by its sort order (ApplicationBrowserFilter), with the texts of each row.
// Follows every change of the view model, the search text and the order, and tells where the
// selected application is listed; never changes the view model or its selection.
//
// Created by the browser; UI thread only.
class FilteredApplicationListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(UninstallerViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    // "name", "size" or "modified".
    Q_PROPERTY(QString sortOption READ sortOption WRITE setSortOption NOTIFY sortOptionChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // The row of the view model's selected application, or -1 while it is not listed.
    Q_PROPERTY(int selectedRow READ selectedRow NOTIFY selectedRowChanged)
    // [{id, title}] in the picker's order.
    Q_PROPERTY(QVariantList sortOptions READ sortOptions CONSTANT)

public:
    enum class Role
    {
        applicationID = Qt::UserRole + 1,
        name,
        path,
        bundleIdentifier,
        versionLine,
        accessibleLabel,
    };

    explicit FilteredApplicationListModel(QObject *parent = nullptr);

    UninstallerViewModel *viewModel() const { return m_viewModel; }
    void setViewModel(UninstallerViewModel *viewModel);
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    QString sortOption() const;
    void setSortOption(const QString &option);
    int count() const { return int(m_rows.size()); }
    int selectedRow() const { return m_selectedRow; }
    QVariantList sortOptions() const;

    const QList<InstalledApplication> &applications() const { return m_rows; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // "版本 1.2" or "版本未知".
    static QString versionLine(const InstalledApplication &application);
    // The name, "，" and the raw version (or "版本未知").
    static QString accessibleLabel(const InstalledApplication &application);

Q_SIGNALS:
    void viewModelChanged();
    void searchTextChanged();
    void sortOptionChanged();
    void countChanged();
    void selectedRowChanged();

private:
    void refresh();
    void findSelectedRow();

    QPointer<UninstallerViewModel> m_viewModel;
    QString m_searchText;
    ApplicationSortOption m_order = ApplicationSortOption::name;
    QList<InstalledApplication> m_rows;
    int m_selectedRow = -1;
};
