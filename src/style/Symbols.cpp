/*
 * Turns the symbol names that screens use into the text an icon font draws as a picture. A name
 * goes through glyph() to one constant table, and the value found there, set in the family that
 * fontFamily() names, is replaced by the font with a single icon. This needs the font loaded
 * first: create() sees to that for QML that reaches the singleton, while C++ code that uses only
 * the static functions has to call registerFont() itself.
 */
#include "Symbols.h"

#include <QFontDatabase>
#include <QHash>
#include <QJSEngine>
#include <QQmlEngine>

namespace {

// Symbol name on the left, ligature name on the right. Several symbols may share a glyph
// ("internaldrive" and "internaldrive.fill" both give "storage"), so a glyph cannot be traced back
// to one symbol. A ".fill" form is a key of its own and is not derived from the plain one:
// "exclamationmark.triangle" gives "warning_amber", but "exclamationmark.triangle.fill" gives
// "warning". A new variant therefore needs its own row, even when it should look the same as an
// existing one.
const QHash<QString, QString> &glyphTable()
{
    // Built once, on the first lookup, and only read afterwards. The order of the rows has no
    // effect on lookups, but a key written twice would keep the value of its later row. Each value
    // has to be spelled exactly as the font spells its ligature, underscores included; a
    // misspelled one still compiles and is returned, but the font has no icon to put in its place.
    static const QHash<QString, QString> table{
        {QStringLiteral("gauge.with.dots.needle.67percent"), QStringLiteral("speed")},
        {QStringLiteral("internaldrive"), QStringLiteral("storage")},
        {QStringLiteral("internaldrive.fill"), QStringLiteral("storage")},
        {QStringLiteral("shippingbox"), QStringLiteral("inventory_2")},
        {QStringLiteral("gearshape.2"), QStringLiteral("settings")},
        {QStringLiteral("clock.arrow.trianglehead.counterclockwise.rotate.90"), QStringLiteral("history")},
        {QStringLiteral("arrow.clockwise"), QStringLiteral("refresh")},
        {QStringLiteral("doc"), QStringLiteral("description")},
        {QStringLiteral("folder"), QStringLiteral("folder")},
        {QStringLiteral("arrow.up"), QStringLiteral("arrow_upward")},
        {QStringLiteral("house"), QStringLiteral("home")},
        {QStringLiteral("folder.badge.questionmark"), QStringLiteral("help_outline")},
        {QStringLiteral("circle.dashed"), QStringLiteral("radio_button_unchecked")},
        {QStringLiteral("arrow.left.circle"), QStringLiteral("arrow_back")},
        {QStringLiteral("square.stack.3d.up.slash"), QStringLiteral("layers_clear")},
        {QStringLiteral("ruler"), QStringLiteral("straighten")},
        {QStringLiteral("eye"), QStringLiteral("visibility")},
        {QStringLiteral("eye.slash"), QStringLiteral("visibility_off")},
        {QStringLiteral("eye.slash.fill"), QStringLiteral("visibility_off")},
        {QStringLiteral("stop.fill"), QStringLiteral("stop")},
        {QStringLiteral("exclamationmark.shield.fill"), QStringLiteral("gpp_maybe")},
        {QStringLiteral("exclamationmark.triangle.fill"), QStringLiteral("warning")},
        {QStringLiteral("checkmark.circle.fill"), QStringLiteral("check_circle")},
        {QStringLiteral("xmark.circle.fill"), QStringLiteral("cancel")},
        {QStringLiteral("hourglass"), QStringLiteral("hourglass_empty")},
        {QStringLiteral("list.bullet.rectangle"), QStringLiteral("list_alt")},
        {QStringLiteral("info.circle"), QStringLiteral("info")},
        {QStringLiteral("chevron.right"), QStringLiteral("chevron_right")},
        {QStringLiteral("chevron.down"), QStringLiteral("expand_more")},
        {QStringLiteral("trash"), QStringLiteral("delete")},
        {QStringLiteral("magnifyingglass"), QStringLiteral("search")},
        {QStringLiteral("lock.shield"), QStringLiteral("security")},
        {QStringLiteral("hand.raised"), QStringLiteral("front_hand")},
        {QStringLiteral("sparkles"), QStringLiteral("auto_awesome")},
        {QStringLiteral("checkmark.shield.fill"), QStringLiteral("verified_user")},
        {QStringLiteral("questionmark.diamond.fill"), QStringLiteral("help")},
        {QStringLiteral("trash.fill"), QStringLiteral("delete")},
        {QStringLiteral("exclamationmark.shield"), QStringLiteral("gpp_maybe")},
        {QStringLiteral("arrow.uturn.backward.circle"), QStringLiteral("undo")},
        {QStringLiteral("arrow.uturn.backward.circle.fill"), QStringLiteral("restore_from_trash")},
        {QStringLiteral("exclamationmark.triangle"), QStringLiteral("warning_amber")},
        {QStringLiteral("checkmark"), QStringLiteral("check")},
        {QStringLiteral("exclamationmark"), QStringLiteral("priority_high")},
        {QStringLiteral("xmark.octagon.fill"), QStringLiteral("dangerous")},
        {QStringLiteral("shield.slash.fill"), QStringLiteral("remove_moderator")},
        {QStringLiteral("stop.circle.fill"), QStringLiteral("stop_circle")},
        {QStringLiteral("minus.circle.fill"), QStringLiteral("remove_circle")},
        {QStringLiteral("externaldrive.badge.exclamationmark"), QStringLiteral("disc_full")},
        {QStringLiteral("hand.raised.fill"), QStringLiteral("front_hand")},
        {QStringLiteral("lock.fill"), QStringLiteral("lock")},
        {QStringLiteral("doc.text.magnifyingglass"), QStringLiteral("find_in_page")},
        {QStringLiteral("exclamationmark.bubble"), QStringLiteral("feedback")},
        {QStringLiteral("clock.badge.questionmark"), QStringLiteral("history_toggle_off")},
        {QStringLiteral("arrow.triangle.2.circlepath"), QStringLiteral("sync")},
        {QStringLiteral("trash.slash"), QStringLiteral("delete_forever")},
        {QStringLiteral("sparkle.magnifyingglass"), QStringLiteral("manage_search")},
        {QStringLiteral("chart.bar.doc.horizontal"), QStringLiteral("bar_chart")},
        {QStringLiteral("square"), QStringLiteral("check_box_outline_blank")},
        {QStringLiteral("minus.square.fill"), QStringLiteral("indeterminate_check_box")},
        {QStringLiteral("checkmark.square.fill"), QStringLiteral("check_box")},
        {QStringLiteral("doc.badge.arrow.up"), QStringLiteral("upload_file")},
        {QStringLiteral("lock.trianglebadge.exclamationmark"), QStringLiteral("gpp_maybe")},
        {QStringLiteral("checkmark.seal.fill"), QStringLiteral("verified_user")},
        {QStringLiteral("xmark"), QStringLiteral("close")},
        {QStringLiteral("xmark.circle"), QStringLiteral("highlight_off")},
        {QStringLiteral("externaldrive.badge.checkmark"), QStringLiteral("data_usage")},
        {QStringLiteral("folder.badge.gearshape"), QStringLiteral("folder_open")},
        {QStringLiteral("lock.shield.fill"), QStringLiteral("security")},
        {QStringLiteral("sidebar.right"), QStringLiteral("vertical_split")},
        {QStringLiteral("checklist"), QStringLiteral("playlist_add_check")},
        {QStringLiteral("scope"), QStringLiteral("track_changes")},
        {QStringLiteral("info.circle.fill"), QStringLiteral("info")},
        {QStringLiteral("memorychip"), QStringLiteral("memory")},
        {QStringLiteral("battery.100percent.bolt"), QStringLiteral("battery_charging_full")},
        {QStringLiteral("battery.75percent"), QStringLiteral("battery_std")},
        {QStringLiteral("wifi"), QStringLiteral("wifi")},
        {QStringLiteral("wifi.slash"), QStringLiteral("wifi_off")},
        {QStringLiteral("cable.connector"), QStringLiteral("lan")},
        {QStringLiteral("cable.connector.slash"), QStringLiteral("link_off")},
        {QStringLiteral("externaldrive"), QStringLiteral("usb")},
        {QStringLiteral("circle.fill"), QStringLiteral("fiber_manual_record")},
        {QStringLiteral("folder.badge.plus"), QStringLiteral("create_new_folder")},
        {QStringLiteral("folder.fill"), QStringLiteral("folder")},
        {QStringLiteral("minus.circle"), QStringLiteral("remove_circle_outline")},
        {QStringLiteral("play.circle"), QStringLiteral("play_circle_outline")},
        {QStringLiteral("nosign"), QStringLiteral("block")},
        {QStringLiteral("stop.circle"), QStringLiteral("stop_circle")},
        {QStringLiteral("externaldrive.badge.timemachine"), QStringLiteral("backup")},
        {QStringLiteral("doc.text"), QStringLiteral("article")},
        {QStringLiteral("slider.horizontal.3"), QStringLiteral("tune")},
        {QStringLiteral("function"), QStringLiteral("functions")},
        {QStringLiteral("clock.arrow.circlepath"), QStringLiteral("restore")},
        {QStringLiteral("network"), QStringLiteral("language")},
        {QStringLiteral("safari"), QStringLiteral("explore")},
        {QStringLiteral("applescript"), QStringLiteral("code")},
        {QStringLiteral("rectangle.stack.badge.play"), QStringLiteral("slideshow")},
        {QStringLiteral("person.crop.circle.badge.clock"), QStringLiteral("account_circle")},
        {QStringLiteral("bolt.horizontal.circle"), QStringLiteral("flash_on")},
        {QStringLiteral("doc.badge.gearshape"), QStringLiteral("receipt")},
        {QStringLiteral("eye.fill"), QStringLiteral("visibility")},
        {QStringLiteral("folder.badge.minus"), QStringLiteral("remove_circle_outline")},
        {QStringLiteral("doc.badge.ellipsis"), QStringLiteral("more_horiz")},
        {QStringLiteral("app.badge"), QStringLiteral("apps")},
        {QStringLiteral("arrow.uturn.backward"), QStringLiteral("undo")},
        {QStringLiteral("tag"), QStringLiteral("label")},
        {QStringLiteral("questionmark.circle"), QStringLiteral("help_outline")},
        {QStringLiteral("progress.indicator"), QStringLiteral("autorenew")},
        {QStringLiteral("circle.lefthalf.filled"), QStringLiteral("tonality")},
        {QStringLiteral("forward.end.circle"), QStringLiteral("skip_next")},
        {QStringLiteral("questionmark.folder"), QStringLiteral("folder_open")},
        {QStringLiteral("arrow.backward"), QStringLiteral("arrow_back")},
        {QStringLiteral("circle.grid.2x2"), QStringLiteral("apps")},
        {QStringLiteral("questionmark.square.dashed"), QStringLiteral("help_outline")},
        {QStringLiteral("magnifyingglass.circle"), QStringLiteral("search")},
        {QStringLiteral("checkmark.circle"), QStringLiteral("check_circle_outline")},
        {QStringLiteral("shippingbox.fill"), QStringLiteral("inventory_2")},
        {QStringLiteral("app.badge.checkmark"), QStringLiteral("apps")},
        {QStringLiteral("point.3.connected.trianglepath.dotted"), QStringLiteral("device_hub")},
        {QStringLiteral("list.number"), QStringLiteral("format_list_numbered")},
        {QStringLiteral("square.grid.2x2"), QStringLiteral("view_module")},
        {QStringLiteral("exclamationmark.circle"), QStringLiteral("error_outline")},
        {QStringLiteral("switch.2"), QStringLiteral("toggle_on")},
        {QStringLiteral("hand.tap"), QStringLiteral("touch_app")},
        {QStringLiteral("arrow.triangle.branch"), QStringLiteral("call_split")},
        {QStringLiteral("signature"), QStringLiteral("gesture")},
        {QStringLiteral("checkmark.shield"), QStringLiteral("verified_user")},
        {QStringLiteral("app.dashed"), QStringLiteral("web_asset")},
        {QStringLiteral("chart.pie"), QStringLiteral("pie_chart")},
        {QStringLiteral("chart.line.uptrend.xyaxis"), QStringLiteral("show_chart")},
        {QStringLiteral("chevron.down.circle"), QStringLiteral("expand_more")},
        {QStringLiteral("chevron.up.circle"), QStringLiteral("expand_less")},
        {QStringLiteral("doc.questionmark"), QStringLiteral("help_outline")},
        {QStringLiteral("checkmark.seal"), QStringLiteral("verified")},
        {QStringLiteral("archivebox"), QStringLiteral("inventory_2")},
        {QStringLiteral("cpu"), QStringLiteral("developer_board")},
        {QStringLiteral("battery.50"), QStringLiteral("battery_std")},
        {QStringLiteral("bell.badge"), QStringLiteral("notifications_active")},
        {QStringLiteral("bell.slash"), QStringLiteral("notifications_off")},
        {QStringLiteral("arrow.counterclockwise"), QStringLiteral("restore")},
        {QStringLiteral("timer"), QStringLiteral("timer")},
        {QStringLiteral("gear"), QStringLiteral("settings")},
    };
    // The table is static, so the reference stays valid after the return and no lookup copies the
    // hash.
    return table;
}

} // namespace

// May be called any number of times and from several places: only the first call loads the font.
// It needs the QGuiApplication to exist already, because the font database cannot be used before
// that.
void Symbols::registerFont()
{
    // The initialiser of a local static runs a single time, even if two threads arrive together,
    // and that is what limits the loading to one attempt. The outcome is kept whichever way it
    // went, so a failed load is not tried again by a later call.
    static const bool registered = [] {
        // addApplicationFont() returns an id that counts from 0, or -1 when the font cannot be
        // loaded, so 0 is a success and the test has to be >= 0. The path points into the
        // resources built into the program and must follow the font file if that is moved or
        // renamed.
        return QFontDatabase::addApplicationFont(QStringLiteral(":/qt/qml/Mirelune/Style/fonts/MaterialIcons-Regular.ttf")) >= 0;
    }();
    // The variable exists only to run its initialiser; this keeps the compiler from warning that
    // it is not read.
    Q_UNUSED(registered);
}

// The family name is a fixed literal, not read back from the loaded font, so it must equal the
// name stored inside the font file. Asking for it does not load the font. If no font of that name
// is available, text set in it falls back to another font, and the ligature names show up as plain
// words.
QString Symbols::fontFamily()
{
    return QStringLiteral("Material Icons");
}

// The match is exact and case-sensitive, with no attempt at a shorter or similar name: "trash"
// gives "delete" and "trash.slash" gives "delete_forever", while "trash.circle" has no row and
// gives the dot.
QString Symbols::glyph(const QString &symbolName)
{
    // The fallback is itself a ligature of the font, so an unknown name still draws something. It
    // is also the regular value of "circle.fill", so the result alone does not tell whether a name
    // was found; isKnown() does.
    return glyphTable().value(symbolName, QStringLiteral("fiber_manual_record"));
}

// Looks in the same table as glyph(), so it is true exactly for the names that glyph() answers
// from a row and not from its fallback.
bool Symbols::isKnown(const QString &symbolName)
{
    return glyphTable().contains(symbolName);
}

// The factory the QML engine calls when it first needs the singleton. Engines that ask for it are
// all given the same object, which belongs to the thread of the first call, so they have to live
// on that thread too.
Symbols *Symbols::create(QQmlEngine *, QJSEngine *)
{
    // Comes before the object is handed out, so the font has been loaded by the time QML can read
    // fontFamily or ask for a glyph. If it was loaded earlier, this call does nothing.
    registerFont();
    static Symbols *symbols = new Symbols;
    // An engine owns what a singleton factory returns unless told otherwise, and would delete it
    // on its own destruction. The static pointer would then dangle, and the next engine would be
    // given a dead object. With C++ ownership the object outlives every engine; repeating the call
    // for a further engine changes nothing.
    QJSEngine::setObjectOwnership(symbols, QJSEngine::CppOwnership);
    return symbols;
}
