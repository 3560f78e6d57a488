{ Oracle for the layouts of the task, variable and constant records: declares
  them as packed records field by field and prints, one per line,
    <record> size <n>
    <record> <field> <offset>
  The pointer fields are 32 bits wide in these records whatever the host, so a
  LongWord stands in for them. }
program RecordsOracle;

{$mode delphi}
{$PACKENUM 1}

type
  TPriority = (Normal, Haute);
  TKind = (Basic, Ladder);
  TActivation = (Automatic, Manual, Event);
  Pointer32 = LongWord;

  TTask = packed record
    Name: string[255];
    Priority: TPriority;
    Kind: TKind;
    Activation: TActivation;
    Info: string[255];
    Text: Pointer32;
    Size: Word;
    Modified: Boolean;
  end;

  TCam = packed record
    X: Real48;
    Y: Real48;
  end;

  TVar = packed record
    Name: string[255];
    Number: Byte;
    Len: Byte;
    Saved: Boolean;
    Adress: Word;
    NewNumber: Word;
    Reserved: array[1..96] of Byte;
    Size: Byte;
    Data: Pointer32;
  end;

  TConst = packed record
    Name: string[255];
    Number: Byte;
    Len: Byte;
    Reserved: array[1..100] of Byte;
    Size: Byte;
    Data: Pointer32;
  end;

var
  T: TTask;
  V: TVar;
  C: TConst;
  P: TCam;

procedure Field(const rec, name: string; base, at: Pointer);
begin
  WriteLn(rec, ' ', name, ' ', PtrUInt(at) - PtrUInt(base));
end;

begin
  WriteLn('TTask size ', SizeOf(TTask));
  Field('TTask', 'Name', @T, @T.Name);
  Field('TTask', 'Priority', @T, @T.Priority);
  Field('TTask', 'Kind', @T, @T.Kind);
  Field('TTask', 'Activation', @T, @T.Activation);
  Field('TTask', 'Info', @T, @T.Info);
  Field('TTask', 'Text', @T, @T.Text);
  Field('TTask', 'Size', @T, @T.Size);
  Field('TTask', 'Modified', @T, @T.Modified);

  WriteLn('TVar size ', SizeOf(TVar));
  Field('TVar', 'Name', @V, @V.Name);
  Field('TVar', 'Number', @V, @V.Number);
  Field('TVar', 'Len', @V, @V.Len);
  Field('TVar', 'Saved', @V, @V.Saved);
  Field('TVar', 'Adress', @V, @V.Adress);
  Field('TVar', 'NewNumber', @V, @V.NewNumber);
  Field('TVar', 'Reserved', @V, @V.Reserved);
  Field('TVar', 'Size', @V, @V.Size);
  Field('TVar', 'Data', @V, @V.Data);

  WriteLn('TConst size ', SizeOf(TConst));
  Field('TConst', 'Name', @C, @C.Name);
  Field('TConst', 'Number', @C, @C.Number);
  Field('TConst', 'Len', @C, @C.Len);
  Field('TConst', 'Reserved', @C, @C.Reserved);
  Field('TConst', 'Size', @C, @C.Size);
  Field('TConst', 'Data', @C, @C.Data);

  WriteLn('TCam size ', SizeOf(TCam));
  Field('TCam', 'X', @P, @P.X);
  Field('TCam', 'Y', @P, @P.Y);
end.
