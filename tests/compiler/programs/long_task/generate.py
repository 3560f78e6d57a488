#!/usr/bin/env python3
# Writes MAIN.TSK and EXPECT of the long task: every control, task and event
# statement in turn, with a string concatenation after each (a temporary per
# statement, more than the data segment holds if they were not released),
# and the values a step-by-step computation of the same text gives.
# Run it in this folder when the text is to change.
import random

random.seed(11)
BLOCKS = 100
lines = ["SUB INC1", "  X% = X% + 1", "END SUB",
         "SUB INC2", "  X% = X% + 2", "END SUB",
         "SUB INC3", "  X% = X% + 3", "  IF X% > 0 THEN", "    EXIT SUB", "  END IF", "  X% = 0", "END SUB",
         "PROG", "  X% = 0", "  L& = 0"]
x = 0
total = 0
inc = {1: 1, 2: 2, 3: 3}
for i in range(BLOCKS):
    c = i % 9
    a, b = random.randint(1, 9), random.randint(1, 9)
    if c == 0:
        k = random.randint(0, 2 * x + 1)
        lines.append(f"  IF X% > {k} THEN X% = X% + {a} ELSE X% = X% + {b}")
        x += a if x > k else b
    elif c == 1:
        k = random.randint(0, 2 * x + 1)
        lines += [f"  IF X% < {k} THEN", f"    X% = X% + {a}", "  ELSE", f"    X% = X% + {b}", "  END IF"]
        x += a if x < k else b
    elif c == 2:
        n = random.randint(0, 3)
        lines += ["  C% = 0", f"  WHILE C% < {n} DO", "    X% = X% + 1", "    C% = C% + 1", "  END WHILE"]
        x += n
    elif c == 3:
        n = random.randint(0, 3)
        lines += ["  C% = 0", "  REPEAT", "    X% = X% + 2", "    C% = C% + 1", f"  UNTIL C% >= {n}"]
        x += 2 * max(1, n)
    elif c == 4:
        n, m = random.randint(0, 3), random.randint(0, 3)
        lines += [f"  FOR I% = 1 TO {n}", f"    FOR J# = 1 TO {m}", "      X% = X% + 1", "      T$ = \"a\" + \"b\" + \"c\" + \"d\" + \"e\"",
                  "    NEXT J#", "  NEXT I%"]
        x += n * m
    elif c == 5:
        sel = random.randint(0, 4)
        lines.append(f"  CASE {sel} CALL INC1, INC2, INC3")
        x += inc.get(sel, 0)
    elif c == 6:
        sel = random.randint(0, 3)
        lines += [f"  CASE {sel} GOTO A{i}, B{i}", "  X% = X% + 100", f"  JUMP E{i}", f"A{i}:", "  X% = X% + 10",
                  f"  GOTO E{i}", f"B{i}:", "  X% = X% + 20", f"E{i}:"]
        x += {1: 10, 2: 20}.get(sel, 100)
    elif c == 7:
        total += x
        lines += ["  L& = L& + X%", "  DELAY X%", "  SIGNAL EV", "  WAIT EVENT EV", "  DIFFUSE EV"]
    else:
        lines += ["  ICALL INC1", "  WAIT X% > 0", "  WAIT STATE X% > 0", "  CALL INC2", "  RUN MAIN"]
        x += 3
    lines.append("  T$ = \"a\" + \"b\" + \"c\" + \"d\" + \"e\"")
lines.append("END PROG")

open("MAIN.TSK", "wb").write(("\r\n".join(lines) + "\r\n").encode())
open("PROJECT", "wb").write(b"TASK MAIN\r\n")
open("EXPECT", "w").write(
    f"' a long task (written by generate.py): every statement of the control, task and event kinds,\n"
    f"' a string temporary after each; the runner checks the stack at every line marker\n"
    f"X% = {x}\nL& = {total}\nT$ = \"abcde\"\n")
