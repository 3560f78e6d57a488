{ Oracle for the controller's message records: declares the request and
  reply records as packed variant records, the way the controller's own
  software lays them out, fills the fields of each case below with the same
  values as the C++ test, and prints one line per case:
    <case> <hex of the whole record>
  after the record sizes:
    size <record> <n> }
program MessagesOracle;

{$mode delphi}
{$PACKENUM 1}
{$PACKRECORDS 1}

uses SysUtils, Real48Utils;

type
  tFarAddress = packed record
    offset, segment: Word;
  end;

  tVirguleFixe = packed record
    decimal: Word;
    entiere: LongInt;
  end;

  tTypeBase = packed record
    case Integer of
      0: (BO: Boolean);
      1: (B: Byte);
      2: (W: Word);
      3: (I: SmallInt);
      4: (LI: LongInt);
      5: (R: Real48);
      6: (AW: array[1..3] of Word);
      7: (AB: array[1..6] of Byte);
      8: (VF: tVirguleFixe);
  end;

  tParams = packed array[0..33] of tTypeBase;

  tConfigScope = packed record
    typeDeclenchement: Byte;
    varDeclenchement: Word;
    typeVarDeclenchement: Byte;
    periodeAcq: Word;
    conditionDeclenchement: Byte;
    seuilDeclenchement: tTypeBase;
    nbPoints: Word;
    nbVariable: Byte;
    numVariable: array[1..6] of Word;
  end;

  TDataRequest = packed record
    DataType: Byte;
    case Integer of
      1: (CardInfoType: Byte; CardNumber: Byte);
      2: (Adress: tFarAddress; AdressSize: Byte);
      3: (Number: Word; VariableSize: Byte);
  end;

  TRequest = packed record
    NumberOfRequest: Byte;
    DataRequestTab: array[1..40] of TDataRequest;
  end;

  TAnswer = packed record
    NumberOfAnswer: Byte;
    DataAnswerTab: array[1..40] of tTypeBase;
  end;

  TTaskStatus = packed record
    case Integer of
      0: (Status: Byte; Trace: Word);
      1: (Charge: Word);
  end;

  TTvkStatus = packed record
    WatchDog: Boolean;
    StatusDisplay: Byte;
  end;

  TTvkInfo = packed record
    ProgramName: string[8];
    ProgramDate: string[10];
    ProgramTime: string[10];
  end;

  TKXBStatus = packed record
    Position, Fe, Vitesse, Voltage: Real48;
    Flags: Byte;
  end;

  TKXNStatus = packed record
    Error: Boolean;
    ErrorCounter: Word;
    State: Byte;
    ServerSDORxCounter, ServerSDOTxCounter, ClientSDOTxCounter, ClientSDORxCounter: LongInt;
    TxPDOCounter, RxPDOCounter: array[1..8] of LongInt;
    TxCanCounter, RxCanCounter: LongInt;
    SDOReceived: Boolean;
    SDOIndex, SDOSubIndex: Word;
    TestInProgress: Boolean;
    Erreur: Real48;
  end;

  TCardStatus = packed record
    case Integer of
      0: (KXBStatus: TKXBStatus);
      1: (KXNStatus: TKXNStatus);
      2: (Raw: array[0..103] of Byte);
  end;

  tInfoDuPC = packed record
    typeMessage: Byte;
    longueur: Word;
    case Integer of
      0: (adrVarGet: tFarAddress; nbByteGetVar: Byte);
      1: (adrVarSet: tFarAddress; valeurSetVar: tTypeBase; nbByteSetVar: Byte);
      2: (numOrdreCarteE: Byte);
      4: (numOrdreSTOR: Byte; valeurSTOR: Word; bitsToChange: Word);
      5: (jour, mois, annee: Word);
      6: (heure, minute, seconde: Word);
      10: (numVarGet: Word; nbByteGet: Byte);
      11: (numVarSet: Word; valeurSet: tTypeBase; nbByteSet: Byte);
      16: (configScope: tConfigScope);
      24: (segRom, offsetRom, nbByteCodeRom: Word; codeRom: array[1..256] of Byte);
      31: (numTask: Byte);
      35: (PosCardWrite: Byte; Params: tParams);
      36: (PosCardRead: Byte);
      37: (PosCardStatus: Byte);
      38: (PosCardParam: Byte; ParamType: Byte;
           case Integer of
             0: (BitParam: Boolean);
             1: (ByteParam: Byte);
             2: (WordParam: Word);
             3: (LongParam: LongInt);
             4: (RealParam: Real48));
      43: (FirstTask, LastTask: Byte);
      46: (Request: TRequest);
      48: (PosCan: Byte; VitesseCan: Byte; NodeId: Byte; TimeOut: Byte);
      51: (PosTest: Byte; NodeIdDistant: Byte);
      99: (PosAxe: Byte);
  end;

  tResultatScope = array[1..6] of tTypeBase;

  tInfoVersPC = packed record
    typeMessage: Byte;
    longueur: Word;
    case Integer of
      0: (valeurGetVar: tTypeBase; nbByteGetVar: Byte);
      2: (numOrdreCarteET: Byte; valeurET: LongInt);
      3: (numOrdreCarte: Byte; valeurE: Word);
      7: (jour, mois, annee: Word);
      8: (heure, minute, seconde: Word);
      10: (numVarGet: Word; valeurGet: tTypeBase; nbByteGet: Byte);
      19: (etatScope: Byte);
      20: (resultatScope: array[1..5] of tResultatScope);
      22: (savedVarOk: Boolean);
      24: (userCrc: Word);
      28: (Version: string[5]);
      36: (Params: tParams);
      37: (CardStatus: TCardStatus);
      43: (ProgramStatus: array[0..79] of TTaskStatus);
      44: (TvkStatus: TTvkStatus);
      45: (TvkInfo: TTvkInfo);
      46: (Answer: TAnswer);
  end;

var
  Q: tInfoDuPC;
  A: tInfoVersPC;
  k: Integer;

function Hex(const p; n: Integer): string;
var
  b: array[0..299] of Byte absolute p;
  i: Integer;
begin
  Result := '';
  for i := 0 to n - 1 do
    Result := Result + LowerCase(IntToHex(b[i], 2));
end;

procedure StartQ(code: Byte; len: Word);
begin
  FillChar(Q, SizeOf(Q), 0);
  Q.typeMessage := code;
  Q.longueur := len;
end;

procedure StartA(code: Byte);
begin
  FillChar(A, SizeOf(A), 0);
  A.typeMessage := code;
  A.longueur := SizeOf(A);
end;

procedure ShowQ(const name: string);
begin
  WriteLn(name, ' ', Hex(Q, SizeOf(Q)));
end;

procedure ShowA(const name: string);
begin
  WriteLn(name, ' ', Hex(A, SizeOf(A)));
end;

begin
  WriteLn('size tInfoDuPC ', SizeOf(tInfoDuPC));
  WriteLn('size tInfoVersPC ', SizeOf(tInfoVersPC));
  WriteLn('size tConfigScope ', SizeOf(tConfigScope));
  WriteLn('size TCardStatus ', SizeOf(TCardStatus));
  WriteLn('size TKXNStatus ', SizeOf(TKXNStatus));
  WriteLn('size TRequest ', SizeOf(TRequest));
  WriteLn('size TAnswer ', SizeOf(TAnswer));
  WriteLn('size tParams ', SizeOf(tParams));
  WriteLn('size TTvkInfo ', SizeOf(TTvkInfo));

  StartQ(0, 8); Q.adrVarGet.offset := $1234; Q.adrVarGet.segment := $2000; Q.nbByteGetVar := 4; ShowQ('q-getvar');
  StartQ(1, 14); Q.adrVarSet.offset := $10; Q.adrVarSet.segment := $2000; Q.valeurSetVar.R := Double2Real(1.0);
  Q.nbByteSetVar := 6; ShowQ('q-setvar');
  StartQ(4, 8); Q.numOrdreSTOR := 2; Q.valeurSTOR := $80; Q.bitsToChange := $80; ShowQ('q-setstor');
  StartQ(5, 9); Q.jour := 29; Q.mois := 2; Q.annee := 2028; ShowQ('q-setdate');
  StartQ(11, 12); Q.numVarSet := 411; Q.valeurSet.VF.decimal := $8000; Q.valeurSet.VF.entiere := -3;
  Q.nbByteSet := 6; ShowQ('q-setsavedvar');
  StartQ(16, 31);
  Q.configScope.typeDeclenchement := 2; Q.configScope.varDeclenchement := 513; Q.configScope.typeVarDeclenchement := 4;
  Q.configScope.periodeAcq := 7; Q.configScope.conditionDeclenchement := 3;
  Q.configScope.seuilDeclenchement.R := Double2Real(-2.5); Q.configScope.nbPoints := 4000;
  Q.configScope.nbVariable := 6; for k := 1 to 6 do Q.configScope.numVariable[k] := 100 * k;
  ShowQ('q-configscope');
  StartQ(24, 265); Q.segRom := $FA10; Q.offsetRom := 0; Q.nbByteCodeRom := 256;
  for k := 1 to 256 do Q.codeRom[k] := (k * 7) and 255;
  ShowQ('q-userromprog');
  StartQ(35, 208); Q.PosCardWrite := 1; Q.Params[0].B := $A3; Q.Params[1].W := $F0; Q.Params[32].R := Double2Real(123.25);
  Q.Params[33].LI := -100000; ShowQ('q-writeparams');
  StartQ(38, 6); Q.PosCardParam := 0; Q.ParamType := 8; Q.BitParam := True; ShowQ('q-writebit');
  StartQ(40, 7); Q.PosCardParam := 2; Q.ParamType := 12; Q.WordParam := $1234; ShowQ('q-writeword');
  StartQ(41, 9); Q.PosCardParam := 9; Q.ParamType := 33; Q.LongParam := -2; ShowQ('q-writelong');
  StartQ(42, 11); Q.PosCardParam := 0; Q.ParamType := 32; Q.RealParam := Double2Real(-1.0); ShowQ('q-writereal');
  StartQ(43, 5); Q.FirstTask := 0; Q.LastTask := 33; ShowQ('q-programstatus');
  StartQ(46, 4 + 6 * 40); Q.Request.NumberOfRequest := 40;
  for k := 1 to 40 do
  begin
    Q.Request.DataRequestTab[k].DataType := 1 + k mod 3;
    case 1 + k mod 3 of
      1: begin Q.Request.DataRequestTab[k].CardInfoType := k; Q.Request.DataRequestTab[k].CardNumber := k mod 10; end;
      2: begin Q.Request.DataRequestTab[k].Adress.offset := 2 * k; Q.Request.DataRequestTab[k].Adress.segment := $2000;
               Q.Request.DataRequestTab[k].AdressSize := 4; end;
      3: begin Q.Request.DataRequestTab[k].Number := 400 + k; Q.Request.DataRequestTab[k].VariableSize := 6; end;
    end;
  end;
  ShowQ('q-getdata');
  StartQ(48, 7); Q.PosCan := 3; Q.VitesseCan := 7; Q.NodeId := 127; Q.TimeOut := 50; ShowQ('q-startcan');
  StartQ(51, 5); Q.PosTest := 3; Q.NodeIdDistant := 9; ShowQ('q-starttest');

  StartA(0); A.valeurGetVar.LI := $44332211; A.nbByteGetVar := 4; ShowA('a-getvar');
  StartA(2); A.numOrdreCarteET := 1; A.valeurET := -5; ShowA('a-getetor');
  StartA(8); A.heure := 23; A.minute := 59; A.seconde := 58; ShowA('a-gettime');
  StartA(10); A.numVarGet := 410; A.valeurGet.R := Double2Real(0.5); A.nbByteGet := 6; ShowA('a-getsavedvar');
  StartA(20); for k := 1 to 5 do A.resultatScope[k][k].I := -k * 1000; A.resultatScope[5][6].R := Double2Real(-2.5);
  ShowA('a-scopeacq');
  StartA(24); A.userCrc := $FEDC; ShowA('a-userromprog');
  StartA(28); A.Version := '1.4'; ShowA('a-getversion');
  StartA(36); A.Params[0].B := $84; A.Params[2].AB[6] := $77; ShowA('a-readparams');
  StartA(37);
  A.CardStatus.KXNStatus.Error := True; A.CardStatus.KXNStatus.ErrorCounter := 513; A.CardStatus.KXNStatus.State := 5;
  A.CardStatus.KXNStatus.ClientSDORxCounter := -1; A.CardStatus.KXNStatus.TxPDOCounter[8] := 88;
  A.CardStatus.KXNStatus.RxPDOCounter[1] := 11; A.CardStatus.KXNStatus.RxCanCounter := 99;
  A.CardStatus.KXNStatus.SDOReceived := True; A.CardStatus.KXNStatus.SDOIndex := $1018;
  A.CardStatus.KXNStatus.SDOSubIndex := 4; A.CardStatus.KXNStatus.TestInProgress := True;
  A.CardStatus.KXNStatus.Erreur := Double2Real(-1.0);
  ShowA('a-cardstatus-can');
  StartA(37); A.CardStatus.KXBStatus.Position := Double2Real(1.5); A.CardStatus.KXBStatus.Fe := Double2Real(-0.25);
  A.CardStatus.KXBStatus.Vitesse := Double2Real(100.0); A.CardStatus.KXBStatus.Voltage := Double2Real(9.75);
  A.CardStatus.KXBStatus.Flags := $81; ShowA('a-cardstatus-servo');
  StartA(43);
  for k := 0 to 33 do begin A.ProgramStatus[k].Status := k mod 3; A.ProgramStatus[k].Trace := 10 * k; end;
  for k := 34 to 67 do A.ProgramStatus[k].Charge := 5 * k;
  ShowA('a-programstatus');
  StartA(44); A.TvkStatus.WatchDog := True; A.TvkStatus.StatusDisplay := Ord('r'); ShowA('a-tvkstatus');
  StartA(45); A.TvkInfo.ProgramName := 'PRESSE'; A.TvkInfo.ProgramDate := '12/12/2026'; A.TvkInfo.ProgramTime := '14:20'; ShowA('a-tvkinfo');
  StartA(46); A.Answer.NumberOfAnswer := 40; for k := 1 to 40 do A.Answer.DataAnswerTab[k].LI := k * 65537;
  ShowA('a-getdata');
end.
