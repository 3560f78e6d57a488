#pragma once
// The controller's messages: the 53 message codes, the request record
// tInfoDuPC and the reply record tInfoVersPC with every data field that a
// message carries, and their wire images.
//
// A sender fills typeMessage, longueur (the total length, the 3 header bytes
// included) and the data fields of its message; the request image holds those
// fields at their offsets and the link sends its first longueur bytes. A reply
// is read back from its image by the code of the message it answers. Which
// fields belong to which code is listed once, in Messages.cpp, and that one
// list writes, reads and sizes both records.
#include "model/protocol/Status.h"
#include "model/protocol/Values.h"

#include <QByteArray>
#include <array>
#include <cstdint>
#include <optional>

enum class tMessagePC : uint8_t {
    msgGetVar = 0, msgSetVar, msgGetETOR, msgGetSTOR, msgSetSTOR, msgSetDate, msgSetTime,
    msgGetDate, msgGetTime, msgRAZdefautSaveTable, msgGetSavedVar, msgSetSavedVar,
    msgRestartSysteme, msgStopSysteme, msgGotoProgFlash, msgClearScope, msgConfigScope,
    msgStartScope, msgStopScope, msgScopeState, msgFirstScopeAcq, msgNextScopeAcq,
    msgSavedVarState, msgGotoUserFlash, msgUserRomProg, msgSetCN_OK, msgResetCN_OK,
    msgGetCN_OK, msgGetVersion, msgRamToBank, msgBankOk, msgstart, msgstop, msgResume,
    msgkill, msgWriteParams, msgReadParams, msgGetCardStatus, msgWriteBitParam,
    msgWriteByteParam, msgWriteWordParam, msgWriteLongParam, msgWriteRealParam,
    msgGetProgramStatus, msgGetTvkStatus, msgGetTvkInfo, msgGetData, msgInitCards,
    msgStartCan, msgStopCan, msgClearError, msgStartTest, msgStopTest,
};
constexpr int kMessageCount = 53;

// The message's name as the system writes it ("msgGetVar"); empty for a code
// outside 0..52.
const char* messageName(tMessagePC code);
bool knownMessage(uint8_t code);

// ---------------------------------------------------------------------------
// Oscilloscope settings (filled by the oscilloscope; meaning is its own).

enum class tTypeDeclenchement : uint8_t { debut = 0, centre = 1, fin = 2 };
enum class tTypeVarDeclenchement : uint8_t { Entier = 0, virguleFixe = 1, ESanalogique = 2, ESlogique = 3, Reel = 4 };
enum class tConditionDeclenchement : uint8_t { aucune = 0, superieur = 1, egal = 2, inferieur = 3 };

struct tConfigScope {
    static constexpr int kSize = 28;
    tTypeDeclenchement typeDeclenchement = tTypeDeclenchement::debut;
    uint16_t varDeclenchement = 0;
    tTypeVarDeclenchement typeVarDeclenchement = tTypeVarDeclenchement::Entier;
    uint16_t periodeAcq = 0;
    tConditionDeclenchement conditionDeclenchement = tConditionDeclenchement::aucune;
    // The threshold in the form of the trigger variable's type: MasqueEntier
    // and seuilEntier (VF's decimal and entiere), seuilVF, seuilESana (LI),
    // masque and valeur (AW 1 and 2), seuilReal (R).
    tTypeBase seuilDeclenchement;
    uint16_t nbPoints = 0;
    uint8_t nbVariable = 0;
    std::array<uint16_t, 6> numVariable{};   // [0] is variable 1
    friend bool operator==(const tConfigScope&, const tConfigScope&) = default;
};

// Six sampled values of one acquisition step; a reply carries five steps.
using tResultatScope = std::array<tTypeBase, 6>;

// ---------------------------------------------------------------------------
// The request record. Only the fields of its message code go on the wire.

struct tInfoDuPC {
    static constexpr int kSize = 265;
    static constexpr int kHeaderSize = 3;
    static constexpr int kCodeRomSize = 256;

    tMessagePC typeMessage = tMessagePC::msgGetVar;
    uint16_t longueur = kHeaderSize;

    TFarAddress adrVarGet;                    // msgGetVar
    uint8_t nbByteGetVar = 0;
    TFarAddress adrVarSet;                    // msgSetVar
    tTypeBase valeurSetVar;
    uint8_t nbByteSetVar = 0;
    uint8_t numOrdreCarteE = 0;               // msgGetETOR, msgGetSTOR
    uint8_t numOrdreSTOR = 0;                 // msgSetSTOR
    uint16_t valeurSTOR = 0;
    uint16_t bitsToChange = 0;
    uint16_t jour = 0, mois = 0, annee = 0;   // msgSetDate
    uint16_t heure = 0, minute = 0, seconde = 0;   // msgSetTime
    uint16_t numVarGet = 0;                   // msgGetSavedVar
    uint8_t nbByteGet = 0;
    uint16_t numVarSet = 0;                   // msgSetSavedVar
    tTypeBase valeurSet;
    uint8_t nbByteSet = 0;
    tConfigScope configScope;                 // msgConfigScope
    uint16_t segRom = 0;                      // msgUserRomProg
    uint16_t offsetRom = 0;
    uint16_t nbByteCodeRom = 0;
    std::array<uint8_t, kCodeRomSize> codeRom{};
    uint8_t numTask = 0;                      // msgstart, msgstop, msgResume, msgkill
    uint8_t PosCardWrite = 0;                 // msgWriteParams
    tParams Params;
    uint8_t PosCardRead = 0;                  // msgReadParams
    uint8_t PosCardStatus = 0;                // msgGetCardStatus
    uint8_t PosCardParam = 0;                 // msgWrite...Param
    tParameterType ParamType = tParameterType::_SIGNATURE;
    bool BitParam = false;
    uint8_t ByteParam = 0;
    uint16_t WordParam = 0;
    int32_t LongParam = 0;
    double RealParam = 0;
    uint8_t FirstTask = 0;                    // msgGetProgramStatus
    uint8_t LastTask = 0;
    TRequest Request;                         // msgGetData
    uint8_t PosCan = 0;                       // msgStartCan, msgStopCan, msgClearError (slot + 1)
    tFreq VitesseCan = tFreq::_10KBits;
    uint8_t NodeId = 0;
    uint8_t TimeOut = 0;
    uint8_t PosTest = 0;                      // msgStartTest (slot + 1)
    uint8_t NodeIdDistant = 0;
    uint8_t PosAxe = 0;                       // declared, used by no message
};

// ---------------------------------------------------------------------------
// The reply record. Its data start at offset 3; only the fields of the message
// it answers are read.

struct tInfoVersPC {
    static constexpr int kSize = 244;
    static constexpr int kHeaderSize = 3;
    static constexpr int kDataSize = kSize - kHeaderSize;
    static constexpr int kStatusEntries = kDataSize / TTaskStatus::kSize;   // 80

    tMessagePC typeMessage = tMessagePC::msgGetVar;
    uint16_t longueur = kHeaderSize;

    tTypeBase valeurGetVar;                   // msgGetVar
    uint8_t nbByteGetVar = 0;
    uint8_t numOrdreCarteET = 0;              // msgGetETOR
    int32_t valeurET = 0;
    uint8_t numOrdreCarte = 0;                // msgGetSTOR
    uint16_t valeurE = 0;
    uint16_t jour = 0, mois = 0, annee = 0;   // msgGetDate
    uint16_t heure = 0, minute = 0, seconde = 0;   // msgGetTime
    uint16_t numVarGet = 0;                   // msgGetSavedVar
    tTypeBase valeurGet;
    uint8_t nbByteGet = 0;
    tEtatScope etatScope = tEtatScope::vide;  // msgScopeState
    std::array<tResultatScope, 5> resultatScope{};   // msgFirstScopeAcq, msgNextScopeAcq
    bool savedVarOk = false;                  // msgSavedVarState
    bool okToProg = false;                    // msgGotoUserFlash
    uint16_t userCrc = 0;                     // msgUserRomProg
    bool GetCN_OK = false;                    // msgGetCN_OK
    TShortString<5> Version;                  // msgGetVersion
    bool RamToBankOk = false;                 // msgRamToBank
    bool BankOk = false;                      // msgBankOk
    tParams Params;                           // msgReadParams
    TCardStatus CardStatus;                   // msgGetCardStatus
    std::array<TTaskStatus, kStatusEntries> ProgramStatus{};   // msgGetProgramStatus
    TTvkStatus TvkStatus;                     // msgGetTvkStatus
    TTvkInfo TvkInfo;                         // msgGetTvkInfo
    TAnswer Answer;                           // msgGetData
};

// ---------------------------------------------------------------------------
// Wire images.

// The request's full image (tInfoDuPC::kSize bytes): the header, the fields of
// its message at their offsets, zeros elsewhere. Empty when a real field is
// out of the 6-byte range. The link sends the first longueur bytes.
QByteArray requestImage(const tInfoDuPC& request);

// Reads a received request (the simulator's side): the header from the bytes,
// the fields of its code from the data, bytes beyond the end read as zeros.
// False when the image is shorter than the header or its code is unknown.
bool readRequest(const QByteArray& image, tInfoDuPC& request);

// The number of request bytes the message carries (its usual longueur): the
// header plus its data; for msgGetData, 4 + 6 * NumberOfRequest.
int requestLength(const tInfoDuPC& request);

// The reply's image, longueur bytes: the header and the fields of its code.
// Empty when a real field is out of range.
QByteArray replyImage(const tInfoVersPC& reply);

// Reads a received reply into the record: header, then the fields of the code
// in the header; data beyond the received bytes read as zeros.
bool readReply(const QByteArray& image, tInfoVersPC& reply);

// The length of the reply to this request: the header plus every data byte
// its senders read. A shorter reply is not a usable answer.
int replyLength(const tInfoDuPC& request);

// True when the reply may be the answer to this request: it carries the
// request's code and, where the reply echoes a number of the request (the
// input or output card of msgGetETOR and msgGetSTOR, the saved value of
// msgGetSavedVar), that same number. Its length is not looked at.
bool replyAnswers(const tInfoDuPC& request, const tInfoVersPC& reply);

// The 16-bit sum of the bytes a msgUserRomProg request writes (its first
// nbByteCodeRom bytes, at most 256): the controller's reply carries it back
// in userCrc.
uint16_t blockSum(const tInfoDuPC& request);

// True when the reply is the one this request expects: it answers it
// (replyAnswers) and, where it carries back a sum of what the request wrote
// (msgUserRomProg), that sum is the request's. A reply that answers a request
// without fitting it carries wrong data, or belongs to another request.
bool replyFits(const tInfoDuPC& request, const tInfoVersPC& reply);

// The number of task entries in the reply to msgGetProgramStatus: the states
// of tasks FirstTask..LastTask, then their loads, at most 80.
int programStatusEntries(uint8_t firstTask, uint8_t lastTask);
