{ Oracle for the controller image: the image declared as a packed record of
  the controller's layout and read straight from the file, with its CRC
  worked out bit by bit.
  Usage: image FILE
  Prints "size N" (the record's size), "crc STORED COMPUTED" in decimal, the
  header fields, one line per task entry that is not all zeros:
  "entry I StackSeg:StackOfs CodeSeg:CodeOfs AutoStart PageFlash Rapide DataSeg"
  with words in decimal, then the name, date, time and version texts. }
program ImageOracle;

{$mode objfpc}
{$H+}
{$PACKRECORDS 1}

type
  TTaskEntry = packed record
    StackOfs, StackSeg, CodeOfs, CodeSeg: Word;
    AutoStart, PageFlash, Rapide: Byte;
    DataSeg: Word;
  end;

  TImage = packed record
    Crc: Word;
    DataSeg, DataSize: Word;
    Debug, Spare: Byte;
    TempsMaxTache, TempsMaxModeNormal: LongInt;
    Entries: array[0..32] of TTaskEntry;
    Name: string[8];
    Date: string[10];
    Time: string[10];
    Version: string[5];
  end;

var
  f: file;
  image: TImage;
  bytes: array[0..SizeOf(TImage) - 1] of Byte absolute image;
  crc: Word;
  i, bit: Integer;
begin
  AssignFile(f, ParamStr(1));
  Reset(f, 1);
  BlockRead(f, image, SizeOf(image));
  CloseFile(f);
  WriteLn('size ', SizeOf(TImage), ' entry ', SizeOf(TTaskEntry));
  crc := 0;
  for i := 2 to SizeOf(TImage) - 1 do
  begin
    crc := crc xor (Word(bytes[i]) shl 8);
    for bit := 1 to 8 do
      if (crc and $8000) <> 0 then crc := Word((crc shl 1) xor $1021)
      else crc := Word(crc shl 1);
  end;
  WriteLn('crc ', image.Crc, ' ', crc);
  WriteLn('header ', image.DataSeg, ' ', image.DataSize, ' ', image.Debug, ' ', image.Spare, ' ',
          image.TempsMaxTache, ' ', image.TempsMaxModeNormal);
  for i := 0 to 32 do
    with image.Entries[i] do
      if StackOfs or StackSeg or CodeOfs or CodeSeg or AutoStart or PageFlash or Rapide or DataSeg <> 0 then
        WriteLn('entry ', i, ' ', StackSeg, ':', StackOfs, ' ', CodeSeg, ':', CodeOfs, ' ', AutoStart, ' ',
                PageFlash, ' ', Rapide, ' ', DataSeg);
  WriteLn('name [', image.Name, ']');
  WriteLn('date [', image.Date, ']');
  WriteLn('time [', image.Time, ']');
  WriteLn('version [', image.Version, ']');
end.
