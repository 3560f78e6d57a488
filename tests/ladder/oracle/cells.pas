{ Oracle for the ladder cell record: declares the cell as the packed variant
  record the ladder file holds, and prints, one per line,
    <record> size <n>
    <record> <field> <offset>
  for the cell, its timer-or-counter part and the row of 12 cells. }
program CellsOracle;

{$mode objfpc}
{$PACKENUM 1}
{$PACKRECORDS 1}

type
  TCellType = (Aucun, Contact, Bobine, Lien, Bloc, Commentaire, Extra);
  TContactType = (NO, NF, FP, FN);
  Tsource = (ENTREE, SORTIE, VAR_SYS, VAR_LOC, VAR_GLOB);
  TBobineType = (SORTIE_NORM, SORTIE_INV, ACTION_SET, ACTION_RESET);
  TLienType = (SERIE, PARALLELE, DIRECT);
  TBlocType = (TIMER, COUNTER);
  TElt = (HL, HM, HR, LL, LM, LR);
  TCount = (Compteur, Decompteur);
  TExtraType = (Condition, Actionneur);
  TReseau = (Debut, Fin);

  TBlocTypeRecord = packed record
    case BlocType: TBlocType of
      TIMER: (TimerName: ShortString; EltTimer: TElt; TimerValue: LongInt;
              TimerUnit: ShortString; TimerVar: ShortString);
      COUNTER: (CounterName: ShortString; EltCounter: TElt; CountValue: LongInt;
                TypeCount: TCount; CounterVar: ShortString);
  end;

  TCellRecord = packed record
    Reserved: array[0..299] of Byte;
    Lienparallelehaut: Boolean;
    Lienparallelebas: Boolean;
    CellBrush: LongWord;
    CellPen: LongWord;
    case CellType: TCellType of
      Aucun: ();
      Contact: (ContactNom: ShortString; ContactType: TContactType; sourceC: Tsource);
      Bobine: (BobineNom: ShortString; BobineType: TBobineType; sourceB: Tsource);
      Lien: (LienType: TLienType);
      Bloc: (BlocTypeRecord: TBlocTypeRecord);
      Extra: (ExtraType: TExtraType; TextExtra: ShortString);
      Commentaire: (Texte: ShortString; NumeroReseau: LongInt; CaseReseau: TReseau);
  end;

  TColonne = packed array[0..11] of TCellRecord;

var
  C: TCellRecord;
  B: TBlocTypeRecord;

procedure Field(const Rec, Name: string; Base, At: Pointer);
begin
  WriteLn(Rec, ' ', Name, ' ', PtrUInt(At) - PtrUInt(Base));
end;

begin
  WriteLn('TCellRecord size ', SizeOf(TCellRecord));
  WriteLn('TBlocTypeRecord size ', SizeOf(TBlocTypeRecord));
  WriteLn('TColonne size ', SizeOf(TColonne));
  Field('TCellRecord', 'Reserved', @C, @C.Reserved);
  Field('TCellRecord', 'Lienparallelehaut', @C, @C.Lienparallelehaut);
  Field('TCellRecord', 'Lienparallelebas', @C, @C.Lienparallelebas);
  Field('TCellRecord', 'CellBrush', @C, @C.CellBrush);
  Field('TCellRecord', 'CellPen', @C, @C.CellPen);
  Field('TCellRecord', 'CellType', @C, @C.CellType);
  Field('TCellRecord', 'ContactNom', @C, @C.ContactNom);
  Field('TCellRecord', 'ContactType', @C, @C.ContactType);
  Field('TCellRecord', 'sourceC', @C, @C.sourceC);
  Field('TCellRecord', 'BobineNom', @C, @C.BobineNom);
  Field('TCellRecord', 'BobineType', @C, @C.BobineType);
  Field('TCellRecord', 'sourceB', @C, @C.sourceB);
  Field('TCellRecord', 'LienType', @C, @C.LienType);
  Field('TCellRecord', 'BlocTypeRecord', @C, @C.BlocTypeRecord);
  Field('TCellRecord', 'ExtraType', @C, @C.ExtraType);
  Field('TCellRecord', 'TextExtra', @C, @C.TextExtra);
  Field('TCellRecord', 'Texte', @C, @C.Texte);
  Field('TCellRecord', 'NumeroReseau', @C, @C.NumeroReseau);
  Field('TCellRecord', 'CaseReseau', @C, @C.CaseReseau);
  Field('TBlocTypeRecord', 'BlocType', @B, @B.BlocType);
  Field('TBlocTypeRecord', 'TimerName', @B, @B.TimerName);
  Field('TBlocTypeRecord', 'EltTimer', @B, @B.EltTimer);
  Field('TBlocTypeRecord', 'TimerValue', @B, @B.TimerValue);
  Field('TBlocTypeRecord', 'TimerUnit', @B, @B.TimerUnit);
  Field('TBlocTypeRecord', 'TimerVar', @B, @B.TimerVar);
  Field('TBlocTypeRecord', 'CounterName', @B, @B.CounterName);
  Field('TBlocTypeRecord', 'EltCounter', @B, @B.EltCounter);
  Field('TBlocTypeRecord', 'CountValue', @B, @B.CountValue);
  Field('TBlocTypeRecord', 'TypeCount', @B, @B.TypeCount);
  Field('TBlocTypeRecord', 'CounterVar', @B, @B.CounterVar);
end.
