{ Oracle for the 6-byte real codec, built on Free Pascal's own conversions.
  Reads one request per line from standard input and answers one line each:
    12 hex digits (bytes 0 to 5 of a 6-byte real, byte 0 first)
      -> 16 hex digits: the bits of Real2Double of it
    16 hex digits (the bits of a double)
      -> 12 hex digits: the bytes of Double2Real of it (which truncates) }
program Real48Oracle;

{$mode objfpc}

uses SysUtils, Real48Utils;

function HexToBits(const s: string): QWord;
var
  i: Integer;
begin
  Result := 0;
  for i := 1 to Length(s) do
    Result := (Result shl 4) or QWord(StrToInt('$' + s[i]));
end;

procedure Decode(const line: string);
var
  r: Real48;
  d: Double;
  bits: QWord absolute d;
  i: Integer;
begin
  for i := 0 to 5 do
    r[i] := StrToInt('$' + Copy(line, 2 * i + 1, 2));
  d := Real2Double(r);
  WriteLn(IntToHex(bits, 16));
end;

procedure Encode(const digits: string);
var
  d: Double;
  bits: QWord absolute d;
  r: Real48;
  i: Integer;
  s: string;
begin
  bits := HexToBits(digits);
  r := Double2Real(d);
  s := '';
  for i := 0 to 5 do
    s := s + IntToHex(r[i], 2);
  WriteLn(s);
end;

var
  line: string;
begin
  while not EOF(Input) do
  begin
    ReadLn(line);
    line := Trim(line);
    if line = '' then
      Continue;
    if Length(line) = 16 then
      Encode(line)
    else
      Decode(line);
  end;
end.
