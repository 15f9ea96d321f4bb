/*
 * Builds pairs of property lists that differ in notation but not in value, for checking that a
 * reader treats comments and character data as content and not as markup. Small helpers add the
 * XML frame and escape text, and `table` combines them with the launch agent builder.
 */
#include "MarkedUpPropertyLists.h"

namespace MarkedUpPropertyLists {

namespace {

// A cache clean-up as people write it into launch agents: a '<' redirection, then more than sixteen
// '=' before the next '>'.
const char *const cleanupScript =
    "dir=$HOME/.cache/notes; log=$dir/cleanup.log; total=0; dropped=0\n"
    "while read -r name size; do total=$((total+size)); done < $dir/index\n"
    "limit=500; age=30; stamp=$(date +%s); mode=${NOTES_CLEANUP:-auto}; keep=${NOTES_KEEP:-3}\n"
    "[ $mode = off ] && exit 0\n"
    "[ $mode = aggressive ] && age=7 && limit=100 && keep=1\n"
    "for file in $dir/*.tmp; do\n"
    "  [ -f $file ] && size=$(stat -c %s $file) && dropped=$((dropped+1)) && total=$((total-size))\n"
    "done\n"
    "[ $total -gt 0 ] && echo at=$stamp total=$total dropped=$dropped age=$age mode=$mode >> $log\n"
    "[ $dropped -le $limit ] || find $dir -type f -mtime +$age -delete 2>/dev/null\n";

QByteArray escaped(const QByteArray &text)
{
    QByteArray written = text;
    // The ampersand has to be replaced first; otherwise the "&lt;" made from '<' would become
    // "&amp;lt;".
    return written.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");
}

QByteArray withDeclaration(const QByteArray &body)
{
    // The closing tag is appended directly, so a body brings its own final line break.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "</plist>\n";
}

} // namespace

QByteArray launchAgentWithScript(const QByteArray &label, bool inCharacterData)
{
    // Both branches read back as the same script. The raw form works because the script does not
    // contain "]]>", which would end the section early.
    const QByteArray script =
        inCharacterData ? "<![CDATA[" + QByteArray(cleanupScript) + "]]>" : escaped(cleanupScript);
    const QByteArray arguments = "\t\t<string>/bin/sh</string>\n\t\t<string>-c</string>\n"
                                 "\t\t<string>" + script + "</string>\n";
    // The label is inserted unescaped, so it must not contain '<' or '&'.
    return withDeclaration("<dict>\n\t<key>Label</key>\n\t<string>" + label + "</string>\n" +
                           "\t<key>ProgramArguments</key>\n\t<array>\n" + arguments + "\t</array>\n" +
                           "\t<key>StartInterval</key>\n\t<integer>3600</integer>\n</dict>\n");
}

QList<Pair> table()
{
    // Seventeen is one more than sixteen, the count the cleanup script is also written to exceed.
    const QByteArray equals(17, '=');
    // In the row with an unfinished document type, the text ends in "]" and is followed directly
    // by "]]>"; the first of the three brackets is content, as its plain partner shows.
    return {
        {"a comment holding '<' and seventeen '='", "<plist><!-- <" + equals + " --><true/></plist>",
         "<plist><true/></plist>"},
        {"a comment holding a document type with an internal subset",
         withDeclaration("<!-- <!DOCTYPE plist [<!ENTITY a \"b\">] -->\n<array><string>a</string></array>\n"),
         withDeclaration("<array><string>a</string></array>\n")},
        {"a comment holding a quote and a '<' before the list",
         withDeclaration(
             "<!-- don't <edit> this: a=\"1\" b=2 -->\n<dict><key>a</key><integer>1</integer></dict>\n"),
         withDeclaration("<dict><key>a</key><integer>1</integer></dict>\n")},
        {"a character data section holding a tag of seventeen attributes",
         withDeclaration("<string><![CDATA[<a" + QByteArray(" b=\"c\"").repeated(17) + ">]]></string>\n"),
         withDeclaration("<string>" + escaped("<a" + QByteArray(" b=\"c\"").repeated(17) + ">") +
                         "</string>\n")},
        {"a character data section holding a document type with an internal subset",
         withDeclaration("<string><![CDATA[<!DOCTYPE plist [ ]]]></string>\n"),
         withDeclaration("<string>&lt;!DOCTYPE plist [ ]</string>\n")},
        {"a launch agent whose script sits in a character data section",
         launchAgentWithScript("com.example.notes.cleanup", true),
         launchAgentWithScript("com.example.notes.cleanup", false)},
    };
}

} // namespace MarkedUpPropertyLists
