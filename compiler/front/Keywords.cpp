/*
 * Looks up a word of the task language in a constant table and gives its code, or 0 when the word
 * is not reserved. The search is binary, so it rests on one rule: the table's order and the
 * comparison in lessThan must agree. The search only finds the place where the word would stand; a
 * separate exact comparison then decides whether it is there. Nothing here changes at run time, so
 * lookups need no set-up and no order of calls.
 */
#include "compiler/front/Keywords.h"
#include <algorithm>
#include <cstring>

// The reserved words of the task language, sorted by character code (a text
// that begins another sorts first), with their codes. The code is not the place
// in this order. Words ending in "@" keep their codes reserved: a word read from
// a task never contains "@", so they never match.
namespace {
// A new word goes where its characters place it, whatever its code; out of place, it or its
// neighbours may no longer be found. Digits sort before "@", "@" before the letters, and "_" after
// them, hence CAPTURE1@, CAPTURE2@, CAPTURE@ and the words beginning with "_" at the end. Likewise
// "#", "%", "&" stand in that order though CANLOCAL has the codes 47, 49, 48 for them. The count
// must be changed along with the list: more entries than kKeywordCount do not compile, and fewer
// leave filler entries at the end that break the order.
const TKeyword kKeywords[kKeywordCount] = {
    {"ABS", 1}, {"ACC%@", 3}, {"ACC@", 2}, {"ACC_P@", 4}, {"ADC@", 5}, {"ADDMOV@", 6}, {"ADDSTOP@", 7},
    {"AND", 8}, {"ARCCOS", 9}, {"ARCSIN", 10}, {"ARCTAN", 11}, {"AS", 12}, {"ASC", 13}, {"AXIS@", 14},
    {"AXISCONDITION@", 15}, {"AXISEVENT@", 16}, {"AXISLEVEL@", 17}, {"AXISMEASURE@", 18},
    {"AXIS_S@", 19}, {"BACKLASH@", 20}, {"BACKLIGHT", 21}, {"BANDWIDTH_P@", 22}, {"BATTOK", 25},
    {"BEEP", 26}, {"BOX", 27}, {"BUFMOV_S@", 29}, {"BUZZER", 30}, {"CALL", 31}, {"CAM@", 32},
    {"CAMBOX", 39}, {"CAMBOXDELAY", 40}, {"CAMBOXSEG", 41}, {"CAMBOXVAR", 42}, {"CAMC@", 33},
    {"CAMDEF@", 34}, {"CAMNUM_S@", 35}, {"CAMSEG@", 36}, {"CAMSEG_S@", 37}, {"CAM_S@", 38},
    {"CAN", 43}, {"CANERROR", 44}, {"CANERRORCOUNTER", 45}, {"CANEVENT", 46}, {"CANLOCAL#", 47},
    {"CANLOCAL%", 49}, {"CANLOCAL&", 48}, {"CANREMOTE#", 50}, {"CANREMOTE%", 52}, {"CANREMOTE&", 51},
    {"CANSETUP#", 53}, {"CANSETUP%", 55}, {"CANSETUP&", 54}, {"CAPTURE1@", 57}, {"CAPTURE2@", 58},
    {"CAPTURE@", 56}, {"CARIN", 59}, {"CAROUT", 60}, {"CASE", 61}, {"CHKOK", 62}, {"CHR$", 63},
    {"CLEAR@", 244}, {"CLEARCOUNTER", 64}, {"CLEARFIFO@", 65}, {"CLEARFLASH", 66}, {"CLEARIN", 67},
    {"CLEAROUT", 68}, {"CLKINV_P@", 69}, {"CLOSE", 70}, {"CLS", 71}, {"CONS@", 72}, {"CONSINV_P@", 73},
    {"CONSMAX_P@", 74}, {"CONS_S@", 75}, {"CONTINUE", 76}, {"CORRECTION@", 78}, {"CORRECTION_S@", 79},
    {"CORRPOS_S@", 80}, {"COS", 77}, {"COUNTER_S", 81}, {"CRC", 82}, {"CURSOR", 83}, {"CVI", 84},
    {"CVIR", 85}, {"CVL", 86}, {"CVLR", 87}, {"DAC@", 88}, {"DATE$", 89}, {"DEC%@", 91}, {"DEC@", 90},
    {"DEC_P@", 92}, {"DELAY", 93}, {"DIFFUSE", 94}, {"DISHOME_P@", 95}, {"DISPLAY@", 96}, {"DIV", 97},
    {"DO", 98}, {"EDIT", 99}, {"EDIT$", 100}, {"ELSE", 101}, {"ENABLE@", 102}, {"ENABLE_S@", 103},
    {"ENBINV_P@", 104}, {"ENCINV_P@", 105}, {"ENCODER_P@", 106}, {"END", 107}, {"ENDCAM@", 108},
    {"ERR", 109}, {"EVENT", 112}, {"EXIT", 110}, {"EXP", 111}, {"FEMAX_P@", 113}, {"FEMAX_S@", 114},
    {"FE_S@", 115}, {"FIFO@", 116}, {"FIFONUMBER@", 117}, {"FILTER_P@", 118}, {"FLASHOK", 23},
    {"FLASHTORAM", 24}, {"FONT", 119}, {"FOR", 120}, {"FORMAT$", 121}, {"FRAC", 122}, {"FREQ@", 123},
    {"GDER_P@", 124}, {"GEARBOX@", 125}, {"GEARBOXM@", 126}, {"GEARBOXRATIO@", 127},
    {"GETAXISEVENT@", 128}, {"GETDATE", 129}, {"GETEVENT", 130}, {"GETTIME", 131}, {"GFILTER_P@", 28},
    {"GINT_P@", 132}, {"GOTO", 133}, {"GPROP_P@", 134}, {"GTORQUE_P@", 135}, {"HALT", 136},
    {"HLINE", 137}, {"HOME@", 138}, {"HOME_P@", 139}, {"HOME_S@", 140}, {"ICALL", 141},
    {"ICORRECTION@", 143}, {"IF", 142}, {"ILIMIT@", 144}, {"ILIMIT_S@", 145}, {"ILMINV_P@", 146},
    {"INKEY", 147}, {"INP", 148}, {"INPB", 149}, {"INPHOME_P@", 150}, {"INPUT", 151}, {"INPUT$", 152},
    {"INPW", 153}, {"INPX", 154}, {"INSTR", 155}, {"INT", 156}, {"JUMP", 157}, {"KEY", 158},
    {"KEYDELAY", 159}, {"KEYREPEAT", 160}, {"LCASE$", 161}, {"LED", 162}, {"LEFT$", 163}, {"LEN", 164},
    {"LIMMAX_P@", 165}, {"LIMMAX_S@", 166}, {"LIMMIN_P@", 167}, {"LIMMIN_S@", 168}, {"LIM_P@", 169},
    {"LIM_S@", 170}, {"LOADCAM@", 171}, {"LOADCAMEX@", 172}, {"LOADPOINT@", 173}, {"LOADS@", 174},
    {"LOADSP@", 175}, {"LOCATE", 176}, {"LOG", 177}, {"LONGTOINTEGER", 178}, {"LOOP@", 179},
    {"LTRIM$", 180}, {"MERGE@", 181}, {"MID$", 182}, {"MKI$", 183}, {"MKIR$", 184}, {"MKL$", 185},
    {"MKLR$", 186}, {"MOD", 187}, {"MODIFYAXISEVENT@", 188}, {"MODIFYEVENT", 277}, {"MODULOSSI@", 189},
    {"MODULO_P@", 190}, {"MODVAL_P@", 191}, {"MOVA@", 192}, {"MOVAC@", 193}, {"MOVAP@", 194},
    {"MOVAT@", 195}, {"MOVC@", 196}, {"MOVE_S@", 197}, {"MOVL@", 198}, {"MOVR@", 199}, {"MOVRP@", 200},
    {"MOVRT@", 201}, {"MOVS@", 202}, {"MOVSC@", 203}, {"MOVSM@", 204}, {"MOVSP@", 205},
    {"MOVST@", 206}, {"NEXT", 207}, {"NOT", 208}, {"OFFSET_P@", 209}, {"OPEN", 210}, {"OR", 211},
    {"ORDER@", 212}, {"ORDER_S@", 213}, {"OUT", 214}, {"OUTB", 215}, {"OUTEMPTY", 216},
    {"OUTFAULT", 217}, {"OUTVEL_P@", 218}, {"OUTW@", 219}, {"PDO", 220}, {"PDOEVENT", 221},
    {"PILE", 222}, {"PIXEL", 223}, {"PLCINIT", 224}, {"PLCINP", 225}, {"PLCINPB", 226},
    {"PLCINPNE", 229}, {"PLCINPPE", 230}, {"PLCINPW", 227}, {"PLCINPX", 228}, {"PLCOUT", 231},
    {"PLCOUTB", 232}, {"PLCOUTW", 233}, {"PLCREADINPUTS", 234}, {"PLCWRITEOUTPUTS", 235}, {"POS", 236},
    {"POSMIN_P", 237}, {"POS_S", 238}, {"POWERFAIL", 239}, {"PRINT", 240}, {"PROG", 241},
    {"RAMOK", 242}, {"RAMTOFLASH", 243}, {"READDEBUG!@", 246}, {"READDEBUG%@", 245},
    {"READINTEGERFLASH", 247}, {"READKEY", 251}, {"REALTOBYTE", 248}, {"REALTOINTEGER", 249},
    {"REALTOLONG", 250}, {"REG1_S@", 255}, {"REG2_S@", 256}, {"REGPOS1_S@", 252}, {"REGPOS2_S@", 253},
    {"REGPOS_S@", 254}, {"REG_S@", 257}, {"REPEAT", 258}, {"RESTART", 259}, {"RIGHT$", 260},
    {"RTRIM$", 261}, {"RUN", 262}, {"SDOEVENT", 263}, {"SDOINDEX", 264}, {"SDOSUBINDEX", 265},
    {"SECURITY@", 266}, {"SEEK", 267}, {"SENSOR1_S@", 269}, {"SENSOR2_S@", 270}, {"SENSOR_S@", 268},
    {"SETDATE", 271}, {"SETINP", 272}, {"SETOUT", 273}, {"SETTIME", 274}, {"SETUPCAN", 275},
    {"SETUPCOUNTER", 276}, {"SGN", 278}, {"SIGNAL", 279}, {"SIN", 280}, {"SINACC_P@", 281},
    {"SINVAL_P@", 282}, {"SPACE$", 283}, {"SQR", 284}, {"SSTOP@", 285}, {"STARTCAM@", 286},
    {"STARTCAMBOX", 287}, {"STARTCAMC@", 288}, {"STARTCAMP@", 289}, {"STARTCAMT@", 290},
    {"STARTCAN", 291}, {"STARTS@", 292}, {"STARTTIME@", 293}, {"STARTTIMEP@", 294}, {"STATE", 295},
    {"STATUS", 296}, {"STEP", 297}, {"STEP_P@", 298}, {"STOP@", 299}, {"STOPCAMBOX@", 301},
    {"STOPCAN", 302}, {"STOPCORRECTION@", 303}, {"STOPI@", 304}, {"STPINV_P@", 300}, {"STR$", 306},
    {"STRING$", 305}, {"STTA@", 307}, {"STTI@", 308}, {"STTR@", 309}, {"SUB", 310}, {"SUSPEND", 311},
    {"TAN", 312}, {"TEST", 318}, {"THEN", 322}, {"THEORICSRCADD@", 315}, {"THEORICSRCK1@", 313},
    {"THEORICSRCK2@", 314}, {"THIGH_P@", 316}, {"THOLD_P@", 317}, {"TIME", 319}, {"TIME$", 320},
    {"TIMER", 321}, {"TO", 323}, {"TRAJ@", 324}, {"TRIGGER@", 325}, {"TX485", 326}, {"UCASE$", 327},
    {"UNITREV_P@", 328}, {"UNTIL", 329}, {"VAL", 330}, {"VEL%@", 334}, {"VEL@", 331},
    {"VELFF_P@", 332}, {"VELHOME_P@", 333}, {"VEL_P@", 335}, {"VEL_S@", 336}, {"VLINE", 337},
    {"WAIT", 338}, {"WATCHDOG", 339}, {"WHILE", 340}, {"XOR", 341}, {"ZERO_P@", 342}, {"ZERO_S@", 343},
    {"_CLOCKTVK", 344}, {"_MANUTVK", 345}, {"_MEMORYTVK", 346}, {"_MENUTVK", 347}, {"_PARAMTVK", 348},
    {"_VARIABTVK", 349},
};

// The order for the binary search, with the table entry on the left and the searched text on the
// right, as std::lower_bound passes them. It must be strict: for equal words it answers false,
// otherwise the search would step past the very entry it looks for.
bool lessThan(const TKeyword& entry, const QString& text) {
    const char* w = entry.Text;
    int n = int(std::strlen(w));
    int m = int(text.size());
    for (int i = 0; i < n && i < m; ++i) {
        char16_t c = text[i].unicode();
        // The first differing character decides. The table's byte is widened rather than the
        // text's character cut to 8 bits, so a character such as U+0141 sorts after the whole
        // table instead of passing for an "A" (0x41).
        if (uint8_t(w[i]) != c) return uint8_t(w[i]) < c;
    }
    // One word begins the other, or both are equal; the shorter sorts first. PLCINP against
    // PLCINPB compares 6 < 7 and is less, while PLCINPB against PLCINP is not.
    return n < m;
}

// Whole words, case included: "if" does not equal "IF". The lookup takes a word as it is given and
// changes no case itself.
bool equals(const TKeyword& entry, const QString& text) {
    return text == QLatin1StringView(entry.Text);
}
}  // namespace

// The entries stand in sorting order, so an index is no code: index 1 holds ACC%@ with code 3. The
// table is static, so the pointer stays valid and the caller frees nothing.
const TKeyword* KeywordTable() { return kKeywords; }

// No entry has code 0, which leaves it free to mean "not a keyword". Codes go past 255 (_VARIABTVK
// is 349), so a single byte would not hold them.
uint16_t FindKeyword(const QString& text) {
    // Without this, a text such as "CAM@" would match its reserved entry and return 32.
    if (text.contains(QLatin1Char('@'))) return 0;
    const TKeyword* end = kKeywords + kKeywordCount;
    // Gives the first entry not less than the text, which need not be the word itself: "PRIN"
    // lands on PRINT, and an empty text on ABS.
    const TKeyword* it = std::lower_bound(kKeywords, end, text, lessThan);
    // A text that sorts after the last entry, such as one beginning with a small letter, yields
    // end, which must not be read; hence the test for it comes first. "IF" lands on its own entry
    // and returns 142, "PRIN" fails the comparison and returns 0.
    return (it != end && equals(*it, text)) ? it->Code : 0;
}
