/*
 * The refusal text is built from whatever trashFolder() returns, so an overriding class's folder
 * is used there too.
 */
#include "TrashOpening.h"

#include "DesktopActionFailure.h"
#include "StandardLocations.h"

QString TrashOpening::trashFolder() const
{
    return StandardLocations::live().trashDirectory();
}

QString TrashOpening::failureText() const
{
    return DesktopActionFailure::trashNotShown(trashFolder());
}
