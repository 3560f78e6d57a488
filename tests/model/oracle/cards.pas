{ Oracle for the card file: the packed card records, declared as the rack's
  records are laid out, read straight from a card file.
  Usage: cards FILE
  Prints the sizes of the records, then for each slot a line "slot S Model=M"
  and one line per field of the slot's variant: "Field=value", "Field[i]=value"
  for arrays (from 1). Numbers in decimal, Booleans 0 or 1, texts as the
  hexadecimal bytes of their characters, reals as the hexadecimal bits of the
  double that Real2Double gives (zero as 16 zeros). }
program CardsOracle;

{$mode objfpc}
{$H+}
{$PACKENUM 1}
{$PACKRECORDS 1}

uses SysUtils;

type
  TModel = (None, KXACard, KXBCard, KXCCard, KXDCard, KXECard, KXFCard, KXGCard,
            KXHCard, KXJCard, Comm1Card, Comm2Card, KXKCard, KXLCard, KXMCard,
            KXNCard, KXPCard, KXQCard);
  TUnit = (Mms, Points, Degrees, Radians, Inches, Rev, Meter, Units);
  THomeType = (Immediate, EncoderZeroPositiveDirection, EncoderZeroNegativeDirection,
               SensorPositiveDirection, SensorNegativeDirection,
               FastSensorPositiveDirection, FastSensorNegativeDirection,
               SensorEncoderZeroPositiveDirection, SensorEncoderZeroNegativeDirection,
               FastSensorEncoderZeroPositiveDirection, FastSensorEncoderZeroNegativeDirection);
  TName = string[255];
  TShortName = string[100];
  TNames8 = array[1..8] of TName;
  TShortNames8 = array[1..8] of TShortName;
  TFlags8 = array[1..8] of Boolean;

  TKXA = packed record
    AxisUnit: TUnit;
    ProgramZero: Real48;
    EncoderResolution: Word;
    UnitPerRevolution: Real48;
    EncoderInvert: Boolean;
    AxisModulo: Boolean;
    ModuloValue: Real48;
  end;
  TKXP = TKXA;

  TKXB = packed record
    AxisUnit: TUnit;
    ProgramZero, DefaultAcceleration, DefaultDeceleration, DefaultVelocity: Real48;
    Sinus: Boolean;
    HomeType: THomeType;
    HomeVelocity, HomeShift: Real48;
    HomeInput: TName;
    HomeCardInput: Boolean;
    Proportionnal, Derived, Integral, IntegralLimit, OutputVelocity,
      VelocityFeedForward, Global, DeadZone: Word;
    VoltageCommandInvert: Boolean;
    MaximalFollowingError, MinimalPositionError: Real48;
    EncoderResolution: Word;
    UnitPerRevolution: Real48;
    EncoderInvert, AxisModulo: Boolean;
    ModuloValue: Real48;
    ThrustsActivation: Boolean;
    MinimalThrust, MaximalThrust, SinusValue: Real48;
  end;

  TKXC = packed record
    Filter: Byte;
    InputName: TNames8;
    InputInvert: TFlags8;
  end;

  TKXD = packed record
    Bloc1Name, Bloc2Name: TName;
    Filter: Byte;
    Bloc1InputName: TNames8;
    Bloc1InputInvert: TFlags8;
    Bloc2InputName: TNames8;
    Bloc2InputInvert: TFlags8;
  end;

  TKXE = packed record
    Bloc1Name, Bloc2Name, Bloc3Name: TName;
    Filter: Byte;
    Bloc1InputName: TShortNames8;
    Bloc1InputInvert: TFlags8;
    Bloc2InputName: TShortNames8;
    Bloc2InputInvert: TFlags8;
    Bloc3InputName: TShortNames8;
    Bloc3InputInvert: TFlags8;
  end;

  TKXF = packed record
    OutputName: TNames8;
    OutputInvert: TFlags8;
    BackLight: Word;
  end;

  TKXG = packed record
    Bloc1Name, Bloc2Name: TName;
    Bloc1OutputName: TNames8;
    Bloc1OutputInvert: TFlags8;
    Bloc2OutputName: TNames8;
    Bloc2OutputInvert: TFlags8;
  end;

  TKXH = packed record
    InputName: array[1..4] of TName;
  end;

  TKXJ = packed record
    OutputName: array[1..2] of TName;
  end;

  TComm1 = packed record
    UNUSED1, UNUSED2, Speed, Data, Parity, Stop: Byte;
  end;

  TComm2 = packed record
    UNUSED, Speed, Data, Parity, Stop: Byte;
  end;

  TKXK = packed record
    AxisUnit: TUnit;
    ProgramZero: Real48;
    EncoderResolution: Word;
    UnitPerRevolution: Real48;
    ModuloValue: Real48;
    EncoderDivisor, EncoderBits: Byte;
  end;

  TKXL = packed record
    AxisUnit: TUnit;
    ProgramZero, DefaultAcceleration, DefaultDeceleration, DefaultVelocity: Real48;
    Sinus: Boolean;
    HomeType: THomeType;
    HomeVelocity, HomeShift: Real48;
    HomeInput: TName;
    HomeCardInput: Boolean;
    Proportionnal, Derived, Integral, IntegralLimit, OutputVelocity,
      VelocityFeedForward, Global, DeadZone: Word;
    VoltageCommandInvert: Boolean;
    MaximalFollowingError, MinimalPositionError: Real48;
    EncoderResolution: Word;
    UnitPerRevolution: Real48;
    ModuloValue: Real48;
    ThrustsActivation: Boolean;
    MinimalThrust, MaximalThrust, SinusValue: Real48;
    EncoderDivisor, EncoderBits: Byte;
  end;

  TKXM = packed record
    AxisUnit: TUnit;
    ProgramZero, DefaultAcceleration, DefaultDeceleration, DefaultVelocity: Real48;
    Sinus: Boolean;
    HomeType: THomeType;
    HomeVelocity, HomeShift: Real48;
    HomeInput: TName;
    HomeCardInput: Boolean;
    Proportionnal, Derived, Integral, OutputVelocity, VelocityFeedForward: Real48;
    VoltageCommandInvert: Boolean;
    MaximalFollowingError, MinimalPositionError: Real48;
    EncoderResolution: Word;
    UnitPerRevolution: Real48;
    EncoderInvert, AxisModulo: Boolean;
    ModuloValue: Real48;
    ThrustsActivation: Boolean;
    MinimalThrust, MaximalThrust, SinusValue: Real48;
    FilterActivated: Boolean;
    CentralFrequency, BandWidth, Gain, VoltageCommandOffset, VoltageCommandMax,
      TorqueForward: Real48;
  end;

  TKXN = packed record
  end;

  TKXQ = packed record
    AxisUnit: TUnit;
    ProgramZero, DefaultAcceleration, DefaultDeceleration, DefaultVelocity: Real48;
    Sinus: Boolean;
    HomeType: THomeType;
    HomeVelocity, HomeShift: Real48;
    HomeInput: TName;
    HomeCardInput: Boolean;
    EncoderResolution: Word;
    UnitPerRevolution: Real48;
    MotorInvert, AxisModulo: Boolean;
    ModuloValue: Real48;
    PulseInvert: Boolean;
    THigh, TSetupHold: Word;
    ThrustsActivation: Boolean;
    MinimalThrust, MaximalThrust, SinusValue: Real48;
    EnableInvert, ILimitInvert: Boolean;
  end;

  TCard = packed record
    Name: TName;
    Info: TName;
    Reserved: array[0..99] of Byte;
    case Model: TModel of
      None: ();
      KXACard: (KXA: TKXA);
      KXBCard: (KXB: TKXB);
      KXCCard: (KXC: TKXC);
      KXDCard: (KXD: TKXD);
      KXECard: (KXE: TKXE);
      KXFCard: (KXF: TKXF);
      KXGCard: (KXG: TKXG);
      KXHCard: (KXH: TKXH);
      KXJCard: (KXJ: TKXJ);
      Comm1Card: (Comm1: TComm1);
      Comm2Card: (Comm2: TComm2);
      KXKCard: (KXK: TKXK);
      KXLCard: (KXL: TKXL);
      KXMCard: (KXM: TKXM);
      KXNCard: (KXN: TKXN);
      KXPCard: (KXP: TKXP);
      KXQCard: (KXQ: TKXQ);
  end;

  TCardArray = array[0..11] of TCard;

procedure Line(const Name, Value: string);
begin
  WriteLn(Name, '=', Value);
end;

function Indexed(const Name: string; I: Integer): string;
begin
  Result := Name + '[' + IntToStr(I) + ']';
end;

procedure PInt(const Name: string; V: LongInt);
begin
  Line(Name, IntToStr(V));
end;

procedure PBool(const Name: string; B: Boolean);
begin
  if Byte(B) <> 0 then Line(Name, '1') else Line(Name, '0');
end;

procedure PReal(const Name: string; const R: Real48);
var
  D: Double;
  Bits: QWord absolute D;
begin
  D := Real2Double(R);
  if D = 0 then Line(Name, '0000000000000000')
  else Line(Name, IntToHex(Bits, 16));
end;

procedure PText(const Name: string; const S: ShortString);
var
  I: Integer;
  Hex: string;
begin
  Hex := '';
  for I := 1 to Length(S) do
    Hex := Hex + IntToHex(Ord(S[I]), 2);
  Line(Name, Hex);
end;

procedure PNames(const Name: string; const A: array of TName);
var
  I: Integer;
begin
  for I := 0 to High(A) do
    PText(Indexed(Name, I + 1), A[I]);
end;

procedure PShortNames(const Name: string; const A: TShortNames8);
var
  I: Integer;
begin
  for I := 1 to 8 do
    PText(Indexed(Name, I), A[I]);
end;

procedure PFlags(const Name: string; const A: TFlags8);
var
  I: Integer;
begin
  for I := 1 to 8 do
    PBool(Indexed(Name, I), A[I]);
end;

procedure PEncoder(const R: TKXA);
begin
  PInt('AxisUnit', Ord(R.AxisUnit));
  PReal('ProgramZero', R.ProgramZero);
  PInt('EncoderResolution', R.EncoderResolution);
  PReal('UnitPerRevolution', R.UnitPerRevolution);
  PBool('EncoderInvert', R.EncoderInvert);
  PBool('AxisModulo', R.AxisModulo);
  PReal('ModuloValue', R.ModuloValue);
end;

{ The profile and homing fields, the same in TKXB, TKXL, TKXM and TKXQ. }
procedure PProfile(AxisUnit: TUnit; const ProgramZero, Acc, Dec, Vel: Real48; Sinus: Boolean;
  HomeType: THomeType; const HomeVelocity, HomeShift: Real48; const HomeInput: TName;
  HomeCardInput: Boolean);
begin
  PInt('AxisUnit', Ord(AxisUnit));
  PReal('ProgramZero', ProgramZero);
  PReal('DefaultAcceleration', Acc);
  PReal('DefaultDeceleration', Dec);
  PReal('DefaultVelocity', Vel);
  PBool('Sinus', Sinus);
  PInt('HomeType', Ord(HomeType));
  PReal('HomeVelocity', HomeVelocity);
  PReal('HomeShift', HomeShift);
  PText('HomeInput', HomeInput);
  PBool('HomeCardInput', HomeCardInput);
end;

procedure PKXB(const R: TKXB);
begin
  with R do
  begin
    PProfile(AxisUnit, ProgramZero, DefaultAcceleration, DefaultDeceleration, DefaultVelocity,
      Sinus, HomeType, HomeVelocity, HomeShift, HomeInput, HomeCardInput);
    PInt('Proportionnal', Proportionnal);
    PInt('Derived', Derived);
    PInt('Integral', Integral);
    PInt('IntegralLimit', IntegralLimit);
    PInt('OutputVelocity', OutputVelocity);
    PInt('VelocityFeedForward', VelocityFeedForward);
    PInt('Global', Global);
    PInt('DeadZone', DeadZone);
    PBool('VoltageCommandInvert', VoltageCommandInvert);
    PReal('MaximalFollowingError', MaximalFollowingError);
    PReal('MinimalPositionError', MinimalPositionError);
    PInt('EncoderResolution', EncoderResolution);
    PReal('UnitPerRevolution', UnitPerRevolution);
    PBool('EncoderInvert', EncoderInvert);
    PBool('AxisModulo', AxisModulo);
    PReal('ModuloValue', ModuloValue);
    PBool('ThrustsActivation', ThrustsActivation);
    PReal('MinimalThrust', MinimalThrust);
    PReal('MaximalThrust', MaximalThrust);
    PReal('SinusValue', SinusValue);
  end;
end;

procedure PKXL(const R: TKXL);
begin
  with R do
  begin
    PProfile(AxisUnit, ProgramZero, DefaultAcceleration, DefaultDeceleration, DefaultVelocity,
      Sinus, HomeType, HomeVelocity, HomeShift, HomeInput, HomeCardInput);
    PInt('Proportionnal', Proportionnal);
    PInt('Derived', Derived);
    PInt('Integral', Integral);
    PInt('IntegralLimit', IntegralLimit);
    PInt('OutputVelocity', OutputVelocity);
    PInt('VelocityFeedForward', VelocityFeedForward);
    PInt('Global', Global);
    PInt('DeadZone', DeadZone);
    PBool('VoltageCommandInvert', VoltageCommandInvert);
    PReal('MaximalFollowingError', MaximalFollowingError);
    PReal('MinimalPositionError', MinimalPositionError);
    PInt('EncoderResolution', EncoderResolution);
    PReal('UnitPerRevolution', UnitPerRevolution);
    PReal('ModuloValue', ModuloValue);
    PBool('ThrustsActivation', ThrustsActivation);
    PReal('MinimalThrust', MinimalThrust);
    PReal('MaximalThrust', MaximalThrust);
    PReal('SinusValue', SinusValue);
    PInt('EncoderDivisor', EncoderDivisor);
    PInt('EncoderBits', EncoderBits);
  end;
end;

procedure PKXM(const R: TKXM);
begin
  with R do
  begin
    PProfile(AxisUnit, ProgramZero, DefaultAcceleration, DefaultDeceleration, DefaultVelocity,
      Sinus, HomeType, HomeVelocity, HomeShift, HomeInput, HomeCardInput);
    PReal('Proportionnal', Proportionnal);
    PReal('Derived', Derived);
    PReal('Integral', Integral);
    PReal('OutputVelocity', OutputVelocity);
    PReal('VelocityFeedForward', VelocityFeedForward);
    PBool('VoltageCommandInvert', VoltageCommandInvert);
    PReal('MaximalFollowingError', MaximalFollowingError);
    PReal('MinimalPositionError', MinimalPositionError);
    PInt('EncoderResolution', EncoderResolution);
    PReal('UnitPerRevolution', UnitPerRevolution);
    PBool('EncoderInvert', EncoderInvert);
    PBool('AxisModulo', AxisModulo);
    PReal('ModuloValue', ModuloValue);
    PBool('ThrustsActivation', ThrustsActivation);
    PReal('MinimalThrust', MinimalThrust);
    PReal('MaximalThrust', MaximalThrust);
    PReal('SinusValue', SinusValue);
    PBool('FilterActivated', FilterActivated);
    PReal('CentralFrequency', CentralFrequency);
    PReal('BandWidth', BandWidth);
    PReal('Gain', Gain);
    PReal('VoltageCommandOffset', VoltageCommandOffset);
    PReal('VoltageCommandMax', VoltageCommandMax);
    PReal('TorqueForward', TorqueForward);
  end;
end;

procedure PKXQ(const R: TKXQ);
begin
  with R do
  begin
    PProfile(AxisUnit, ProgramZero, DefaultAcceleration, DefaultDeceleration, DefaultVelocity,
      Sinus, HomeType, HomeVelocity, HomeShift, HomeInput, HomeCardInput);
    PInt('EncoderResolution', EncoderResolution);
    PReal('UnitPerRevolution', UnitPerRevolution);
    PBool('MotorInvert', MotorInvert);
    PBool('AxisModulo', AxisModulo);
    PReal('ModuloValue', ModuloValue);
    PBool('PulseInvert', PulseInvert);
    PInt('THigh', THigh);
    PInt('TSetupHold', TSetupHold);
    PBool('ThrustsActivation', ThrustsActivation);
    PReal('MinimalThrust', MinimalThrust);
    PReal('MaximalThrust', MaximalThrust);
    PReal('SinusValue', SinusValue);
    PBool('EnableInvert', EnableInvert);
    PBool('ILimitInvert', ILimitInvert);
  end;
end;

procedure PKXK(const R: TKXK);
begin
  PInt('AxisUnit', Ord(R.AxisUnit));
  PReal('ProgramZero', R.ProgramZero);
  PInt('EncoderResolution', R.EncoderResolution);
  PReal('UnitPerRevolution', R.UnitPerRevolution);
  PReal('ModuloValue', R.ModuloValue);
  PInt('EncoderDivisor', R.EncoderDivisor);
  PInt('EncoderBits', R.EncoderBits);
end;

procedure PCard(const C: TCard);
begin
  case C.Model of
    KXACard: PEncoder(C.KXA);
    KXPCard: PEncoder(C.KXP);
    KXBCard: PKXB(C.KXB);
    KXLCard: PKXL(C.KXL);
    KXMCard: PKXM(C.KXM);
    KXQCard: PKXQ(C.KXQ);
    KXKCard: PKXK(C.KXK);
    KXCCard:
      begin
        PInt('Filter', C.KXC.Filter);
        PNames('InputName', C.KXC.InputName);
        PFlags('InputInvert', C.KXC.InputInvert);
      end;
    KXDCard:
      begin
        PText('Bloc1Name', C.KXD.Bloc1Name);
        PText('Bloc2Name', C.KXD.Bloc2Name);
        PInt('Filter', C.KXD.Filter);
        PNames('Bloc1InputName', C.KXD.Bloc1InputName);
        PFlags('Bloc1InputInvert', C.KXD.Bloc1InputInvert);
        PNames('Bloc2InputName', C.KXD.Bloc2InputName);
        PFlags('Bloc2InputInvert', C.KXD.Bloc2InputInvert);
      end;
    KXECard:
      begin
        PText('Bloc1Name', C.KXE.Bloc1Name);
        PText('Bloc2Name', C.KXE.Bloc2Name);
        PText('Bloc3Name', C.KXE.Bloc3Name);
        PInt('Filter', C.KXE.Filter);
        PShortNames('Bloc1InputName', C.KXE.Bloc1InputName);
        PFlags('Bloc1InputInvert', C.KXE.Bloc1InputInvert);
        PShortNames('Bloc2InputName', C.KXE.Bloc2InputName);
        PFlags('Bloc2InputInvert', C.KXE.Bloc2InputInvert);
        PShortNames('Bloc3InputName', C.KXE.Bloc3InputName);
        PFlags('Bloc3InputInvert', C.KXE.Bloc3InputInvert);
      end;
    KXFCard:
      begin
        PNames('OutputName', C.KXF.OutputName);
        PFlags('OutputInvert', C.KXF.OutputInvert);
        PInt('BackLight', C.KXF.BackLight);
      end;
    KXGCard:
      begin
        PText('Bloc1Name', C.KXG.Bloc1Name);
        PText('Bloc2Name', C.KXG.Bloc2Name);
        PNames('Bloc1OutputName', C.KXG.Bloc1OutputName);
        PFlags('Bloc1OutputInvert', C.KXG.Bloc1OutputInvert);
        PNames('Bloc2OutputName', C.KXG.Bloc2OutputName);
        PFlags('Bloc2OutputInvert', C.KXG.Bloc2OutputInvert);
      end;
    KXHCard: PNames('InputName', C.KXH.InputName);
    KXJCard: PNames('OutputName', C.KXJ.OutputName);
    Comm1Card:
      begin
        PInt('UNUSED1', C.Comm1.UNUSED1);
        PInt('UNUSED2', C.Comm1.UNUSED2);
        PInt('Speed', C.Comm1.Speed);
        PInt('Data', C.Comm1.Data);
        PInt('Parity', C.Comm1.Parity);
        PInt('Stop', C.Comm1.Stop);
      end;
    Comm2Card:
      begin
        PInt('UNUSED', C.Comm2.UNUSED);
        PInt('Speed', C.Comm2.Speed);
        PInt('Data', C.Comm2.Data);
        PInt('Parity', C.Comm2.Parity);
        PInt('Stop', C.Comm2.Stop);
      end;
  else
  end;
end;

procedure PSizes;
var
  C: TCard;
begin
  Line('SizeOf(TCard)', IntToStr(SizeOf(TCard)));
  Line('OffsetOf(Model)', IntToStr(PtrUInt(@C.Model) - PtrUInt(@C)));
  Line('OffsetOf(KXA)', IntToStr(PtrUInt(@C.KXA) - PtrUInt(@C)));
  Line('SizeOf(TCardArray)', IntToStr(SizeOf(TCardArray)));
  Line('SizeOf(1)', IntToStr(SizeOf(TKXA)));
  Line('SizeOf(2)', IntToStr(SizeOf(TKXB)));
  Line('SizeOf(3)', IntToStr(SizeOf(TKXC)));
  Line('SizeOf(4)', IntToStr(SizeOf(TKXD)));
  Line('SizeOf(5)', IntToStr(SizeOf(TKXE)));
  Line('SizeOf(6)', IntToStr(SizeOf(TKXF)));
  Line('SizeOf(7)', IntToStr(SizeOf(TKXG)));
  Line('SizeOf(8)', IntToStr(SizeOf(TKXH)));
  Line('SizeOf(9)', IntToStr(SizeOf(TKXJ)));
  Line('SizeOf(10)', IntToStr(SizeOf(TComm1)));
  Line('SizeOf(11)', IntToStr(SizeOf(TComm2)));
  Line('SizeOf(12)', IntToStr(SizeOf(TKXK)));
  Line('SizeOf(13)', IntToStr(SizeOf(TKXL)));
  Line('SizeOf(14)', IntToStr(SizeOf(TKXM)));
  Line('SizeOf(15)', IntToStr(SizeOf(TKXN)));
  Line('SizeOf(16)', IntToStr(SizeOf(TKXP)));
  Line('SizeOf(17)', IntToStr(SizeOf(TKXQ)));
end;

var
  F: file of TCardArray;
  Cards: TCardArray;
  S: Integer;
begin
  PSizes;
  if ParamCount < 1 then
    Halt(0);
  AssignFile(F, ParamStr(1));
  Reset(F);
  Read(F, Cards);
  CloseFile(F);
  for S := 0 to 11 do
  begin
    WriteLn('slot ', S, ' Model=', Ord(Cards[S].Model));
    PCard(Cards[S]);
  end;
end.
