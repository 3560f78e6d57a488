#pragma once
// Numbers of the task editor's texts in Str/KRDTAS.STR.
enum TEditorText : int {
    kTextNumLock = 7,
    kTextCapsLock = 8,
    kTextScrollLock = 9,
    kTextFindCaption = 10,
    kTextReplaceCaption = 11,
    kTextFindWhat = 12,
    kTextReplaceWith = 13,
    kTextMatchCase = 14,
    kTextFindNext = 15,
    kTextReplace = 16,
    kTextReplaceAll = 17,
    kTextClose = 18,
    kTextTipSearch = 20,
    kTextTipHelp = 21,
    kTextTipReplace = 22,
    kTextTipPrint = 23,
    kTextTipDialog = 24,
    kTextTipEdit = 25,
    kTextTipFormat = 26,
    kTextTipRun = 27,
    kTextTipStep = 28,
    kTextTipAddBreakpoint = 29,
    kTextTipRemoveBreakpoint = 30,
    kTextTipSplitter = 31,
    kTextModified = 32,
    kTextTooLong = 33,              // %1: the text's size in bytes
    kTextCannotBeSaved = 34,        // %1: the character, %2: its line
    kTextNotTakenBack = 35,         // %1: the task, %2: text 33 or 34
    kTextEditorCaption = 36,
    kTextListeCopier = 37,
    kTextListeAjouter = 38,
    kTextListeInserer = 39,
    kTextListeRemplacer = 40,
    kTextListeSupprimer = 41,
    kTextFormatCaption = 46,
    kTextNotOneArgument = 3780,     // the FORMAT$ variable field is not one argument
    kTextLineDoesNotCompile = 3781, // %1: the compiler's reason
    kTextBlankLineNeedsTarget = 3782,
    kTextFormatNeedsVariable = 4232,   // the FORMAT$ variable field is empty
    kTextTooLongToSave = 4300,      // %1: the task, %2: the text's size in bytes
    kTextCharacterInField = 4304,   // %1: the character, %2: its field's label
    kTextCharacterBeforeCall = 4305,   // %1: the character
    kTextCharacterAfterCall = 4306,    // %1: the character
    kTextCharacterOutside = 4307,      // %1: the character
};
