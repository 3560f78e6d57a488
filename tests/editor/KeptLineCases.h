#pragma once
// Lines the EDIT and FORMAT$ dialogs must give back whole: the instruction's
// own parameter list is split (strings skipped, nested parentheses kept
// together, a comment ending the code), the rest of the line is kept as it
// stands, and no line is cut. Each is already in the form the dialogs write
// (the keyword as "Edit", "Edit$" or "Format$", the text in front of it in
// upper case), so OK without a change gives it back byte for byte; with the
// sign toggled only the call's sign parameter changes. The names are those
// of the compile fixture (GeneratedLinesCompileTest.cpp): X integer, R and V
// reals, S a string.
#include <QString>
#include <QList>

struct TKeptLine {
    const char* what;
    bool format;        // the FORMAT$ dialog, else the EDIT dialog
    QString line;
    QString signToggled;
};

inline QList<TKeptLine> KeptLines()
{
    const QString head = QStringLiteral(R"L( S = Format$(V,5,2,"*",1,0) ' )L");
    const QString longComment = QStringLiteral(" ' ") + QString(305 - head.size(), QLatin1Char('x'));
    return {
        {"a comment holding )", true, R"L( S = Format$(V,5,2,"*",1,0) ' speed (mm))L",
         R"L( S = Format$(V,5,2,"*",0,0) ' speed (mm))L"},
        {"two FORMAT$ calls", true, R"L( S = Format$(V,5,2,"*",1,0) + Format$(R,3,0," ",0,0))L",
         R"L( S = Format$(V,5,2,"*",0,0) + Format$(R,3,0," ",0,0))L"},
        {"a string after the call", true, R"L( PRINT "Val: "; Format$(V,5,2,"*",1,0); " (mm)")L",
         R"L( PRINT "Val: "; Format$(V,5,2,"*",0,0); " (mm)")L"},
        {"EDIT with a comment", false, R"L( R = Edit(1,1,5,1,1,0) ' entry (line 1), sign)L",
         R"L( R = Edit(1,1,5,0,1,0) ' entry (line 1), sign)L"},
        {"a 305-character line", true, R"L( S = Format$(V,5,2,"*",1,0))L" + longComment,
         R"L( S = Format$(V,5,2,"*",0,0))L" + longComment},
        {"a comma inside the fill string, parentheses in the variable", true,
         R"L( S = Format$(V*(R+1),6,2,",",0,1))L", R"L( S = Format$(V*(R+1),6,2,",",1,1))L"},
        {"a block comment after the call", true, R"L( S = Format$(V,5,2,"0",1,0) {{ (mm) }})L",
         R"L( S = Format$(V,5,2,"0",0,0) {{ (mm) }})L"},
        {"another call before the instruction", true, R"L( S = STR$(X) + Format$(V,5,2,"*",1,0))L",
         R"L( S = STR$(X) + Format$(V,5,2,"*",0,0))L"},
    };
}
