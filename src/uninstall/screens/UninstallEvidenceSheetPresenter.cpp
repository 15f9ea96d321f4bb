/*
 * Defines only the constructor, which hands the parent to QObject.
 */
#include "UninstallEvidenceSheetPresenter.h"

UninstallEvidenceSheetPresenter::UninstallEvidenceSheetPresenter(QObject *parent) : QObject(parent) {}
