TWICE:							;
		PUSH	00003h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		PUSH	Word Ptr DS:[0FEE4h]		;
		PUSH	00001h				;
		POP	BX				;
		POP	AX				;
		ADD	AX,BX				;Adding bytes
		PUSH	AX				;
		POP	Word Ptr DS:[0FEE4h]		;
		PUSH	00004h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		RET					;
		CODE SEGMENT	WORD PUBLIC			;
		ASSUME	CS:CODE				;
		.386					;
		PUBLIC	MAIN				;
		Include 	MAIN.inc			;
MAIN:							;
		MOV	DS:[0FEF6h],SP			;
		MOV	DS:[0FEF4h],BP			;
Begin:							;
		PUSH	00006h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		PUSH	DS				;
		PUSH	0FED8h				;
		PUSH	CS				;
		PUSH	0000Ch				;
		PUSH	DS				;
		PUSH	00000h				;
		INT	0EDh				;System function
		DW	000C4h				;MulReal
		PUSH	DS				;
		PUSH	00000h				;
		PUSH	CS				;
		PUSH	00012h				;
		PUSH	DS				;
		PUSH	00006h				;
		INT	0EDh				;System function
		DW	000BCh				;AddReal
		PUSH	DS				;
		PUSH	00006h				;
		CLD					;
		MOV	CX,6				;
		MOV	DI,0FEDEh			;
		MOV	AX,DS				;
		MOV	ES,AX				;
		POP	SI				;
		POP	AX				;
		PUSH	DS				;
		MOV	DS,AX				;
		REP	MOVSB				;
		POP	DS				;
		PUSH	00007h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		PUSH	Word Ptr DS:[0FEE4h]		;
		PUSH	00002h				;
		POP	BX				;
		POP	AX				;
		CMP	AX,BX				;Test for equal
		SETA	AX				;
		AND	AX,0001h				;
		PUSH	AX				;
		POP	AX				;
		BT	AX,0				;
		JNC	_LAB0000			;
		PUSH	00008h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		PUSH	Word Ptr DS:[0FEE4h]		;
		PUSH	00001h				;
		POP	BX				;
		POP	AX				;
		SUB	AX,BX				;Sub integers
		PUSH	AX				;
		POP	Word Ptr DS:[0FED6h]		;
		PUSH	00009h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		JMP	_LAB0001			;
_LAB0000:							;
		PUSH	0000Ah				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		PUSH	Word Ptr DS:[0FEE4h]		;
		PUSH	00001h				;
		POP	BX				;
		POP	AX				;
		ADD	AX,BX				;Adding bytes
		PUSH	AX				;
		POP	Word Ptr DS:[0FED6h]		;
		PUSH	0000Bh				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		PUSH	0000Ch				;
		INT	0EDh				;User function
		DW	01158h				;Debug
_LAB0001:							;
		PUSH	0000Ch				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		PUSH	0000Ch				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		PUSH	Word Ptr DS:[0FED3h]		;
		PUSH	00006h				;
		PUSH	00001h				;
		POP	BX				;
		POP	AX				;
		AND	AX,BX				;Do a logical AND
		PUSH	AX				;
		POP	BX				;
		POP	AX				;
		CMP	AX,BX				;Test for equal
		SETA	AX				;
		AND	AX,0001h				;
		PUSH	AX				;
		POP	AX				;
		AND	AX,0001h				;
		MOV	DS:[0FED5h],AL			;
		PUSH	0000Dh				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		MOV	AL,DS:[0FED2h]			;
		XOR	AH,AH				;Do a logical XOR
		PUSH	AX				;
		PUSH	00003h				;
		POP	BX				;
		POP	AX				;
		CMP	AL,BL				;Test for equal
		SETE	AL				;
		AND	AX,0001h				;
		PUSH	AX				;
		POP	AX				;
		BT	AX,0				;
		JNC	_LAB0002			;
		PUSH	00001h				;
		POP	Word Ptr DS:[0FED0h]		;
		JMP	_LAB0003			;
_LAB0002:							;
		PUSH	00002h				;
		POP	Word Ptr DS:[0FED0h]		;
_LAB0003:							;
		PUSH	0000Eh				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		PUSH	0000Eh				;
		INT	0EDh				;User function
		DW	01158h				;Debug
_LAB0004:							;
		PUSH	Word Ptr DS:[0FED3h]		;
		PUSH	00000h				;
		POP	BX				;
		POP	AX				;
		CMP	AX,BX				;Test for equal
		SETE	AL				;
		AND	AX,0001h				;
		PUSH	AX				;
		POP	AX				;
		BT	AX,0				;
		JNC	_LAB0004			;
		PUSH	0000Fh				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		PUSH	00003h				;
		INT	0EDh				;System function
		DW	00034h				;Delay
		PUSH	00010h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		PUSH	Word Ptr DS:[0FED0h]		;
		PUSH	000FFh				;
		POP	BX				;
		POP	AX				;
		AND	AX,BX				;Do a logical AND
		PUSH	AX				;
		MOV	AL,DS:[0FECDh]			;
		XOR	AH,AH				;Do a logical XOR
		PUSH	AX				;
		POP	AX				;Retrieve  value
		MOV	AH,00				;
		PUSH	AX				;Pushing low order byte
		PUSH	00002h				;
		POP	CX				;
		POP	AX				;
		SHL	AX,CL				;Do the shift
		PUSH	AX				;
		POP	BX				;
		POP	AX				;
		OR	AX,BX				;Do a logical OR
		PUSH	AX				;
		POP	Word Ptr DS:[0FECEh]		;
		PUSH	00011h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
_LAB0006:							;
		PUSH	Word Ptr DS:[0FECBh]		;
		PUSH	00004h				;
		POP	BX				;
		POP	AX				;
		CMP	AX,BX				;Test for equal
		SETB	AX				;
		AND	AX,0001h				;
		PUSH	AX				;
		POP	AX				;
		BT	AX,0				;
		JNC	_LAB0005			;
		PUSH	00012h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		PUSH	Word Ptr DS:[0FECBh]		;
		PUSH	00003h				;
		POP	BX				;
		POP	AX				;
		ADD	AX,BX				;Adding bytes
		PUSH	AX				;
		POP	Word Ptr DS:[0FECBh]		;
		PUSH	00013h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		JMP	_LAB0006			;
_LAB0005:							;
		PUSH	00014h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		PUSH	00014h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		PUSH	Word Ptr DS:[0FECBh]		;
		PUSH	00008h				;
		POP	BX				;
		POP	AX				;
		ADD	AX,BX				;Adding bytes
		PUSH	AX				;
		POP	Word Ptr DS:[0FEC9h]		;
		PUSH	00015h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
_LAB0007:							;
		PUSH	00016h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		MOV	AL,DS:[0FEC8h]			;
		XOR	AH,AH				;Do a logical XOR
		PUSH	AX				;
		PUSH	00001h				;
		POP	BX				;
		POP	AX				;
		ADD	AL,BL				;Adding bytes
		XOR	AH,AH				;Do a logical XOR
		PUSH	AX				;
		POP	AX				;
		XOR	AH,AH				;Do a logical XOR
		MOV	DS:[0FEC8h],AL			;
		PUSH	00017h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		MOV	AL,DS:[0FEC8h]			;
		XOR	AH,AH				;Do a logical XOR
		PUSH	AX				;
		PUSH	00005h				;
		POP	BX				;
		POP	AX				;
		CMP	AL,BL				;Test for equal
		SETA	AX				;
		AND	AX,0001h				;
		PUSH	AX				;
		POP	AX				;
		BT	AX,0				;
		JNC	_LAB0007			;
		PUSH	00018h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		PUSH	00018h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		MOV	AL,DS:[0FEC8h]			;
		XOR	AH,AH				;Do a logical XOR
		PUSH	AX				;
		PUSH	00009h				;
		POP	BX				;
		POP	AX				;
		AND	AL,BL				;Do a logical AND
		XOR	AH,AH				;Do a logical XOR
		PUSH	AX				;
		POP	AX				;
		XOR	AH,AH				;Do a logical XOR
		MOV	DS:[0FEC7h],AL			;
		PUSH	00019h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		PUSH	00001h				;
		POP	Word Ptr DS:[0FEC5h]		;
		PUSH	00006h				;
		POP	Word Ptr DS:[00000h]		;
		PUSH	00001h				;
		POP	Word Ptr DS:[00002h]		;
_LAB0008:							;
		PUSH	Word Ptr DS:[0FEC5h]		;
		PUSH	Word Ptr DS:[00000h]		;
		POP	BX				;
		POP	AX				;
		CMP	AX,BX				;Test for equal
		SETA	AX				;
		AND	AX,0001h				;
		PUSH	AX				;
		POP	AX				;
		BT	AX,0				;
		JC	_LAB0009			;
		PUSH	0001Ah				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		PUSH	Word Ptr DS:[0FEC5h]		;
		POP	Word Ptr DS:[0FEC3h]		;
		PUSH	0001Eh				;
		POP	Word Ptr DS:[00004h]		;
		PUSH	00002h				;
		POP	Word Ptr DS:[00006h]		;
_LAB000A:							;
		PUSH	Word Ptr DS:[0FEC3h]		;
		PUSH	Word Ptr DS:[00004h]		;
		POP	BX				;
		POP	AX				;
		CMP	AX,BX				;Test for equal
		SETA	AX				;
		AND	AX,0001h				;
		PUSH	AX				;
		POP	AX				;
		BT	AX,0				;
		JC	_LAB000B			;
		PUSH	0001Bh				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		PUSH	DWord Ptr DS:[0FEBFh]		;
		PUSH	Word Ptr DS:[0FEC3h]		;
		XOR	EAX,EAX				;EAX=0
		POP	AX				;Retrieve integer value
		PUSH	DWord EAX			;Store long
		PUSH	Word Ptr DS:[0FEC5h]		;
		XOR	EAX,EAX				;EAX=0
		POP	AX				;Retrieve integer value
		PUSH	DWord EAX			;Store long
		POP	EBX				;
		POP	EAX				;
		IMUL	EBX				;Multiply EAX by EBX and store result in EDX:EAX
		PUSH	EAX				;
		POP	EBX				;
		POP	EAX				;
		ADD	EAX,EBX				;Adding bytes
		PUSH	EAX				;
		POP	DWord Ptr DS:[0FEBFh]		;
		PUSH	0001Ch				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		PUSH	Word Ptr DS:[0FEC3h]		;
		PUSH	Word Ptr DS:[00006h]		;
		POP	BX				;
		POP	AX				;
		ADD	AX,BX				;Adding bytes
		PUSH	AX				;
		POP	Word Ptr DS:[0FEC3h]		;
		PUSH	Word Ptr DS:[0FEC3h]		;
		PUSH	Word Ptr DS:[00006h]		;
		POP	BX				;
		POP	AX				;
		CMP	AX,BX				;Test for equal
		SETB	AX				;
		AND	AX,0001h				;
		PUSH	AX				;
		POP	AX				;
		BT	AX,0				;
		JC	_LAB000B			;
		JMP	_LAB000A			;
_LAB000B:							;
		PUSH	0001Dh				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		PUSH	0001Dh				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		PUSH	Word Ptr DS:[0FEC5h]		;
		PUSH	Word Ptr DS:[00002h]		;
		POP	BX				;
		POP	AX				;
		ADD	AX,BX				;Adding bytes
		PUSH	AX				;
		POP	Word Ptr DS:[0FEC5h]		;
		PUSH	Word Ptr DS:[0FEC5h]		;
		PUSH	Word Ptr DS:[00002h]		;
		POP	BX				;
		POP	AX				;
		CMP	AX,BX				;Test for equal
		SETB	AX				;
		AND	AX,0001h				;
		PUSH	AX				;
		POP	AX				;
		BT	AX,0				;
		JC	_LAB0009			;
		JMP	_LAB0008			;
_LAB0009:							;
		PUSH	0001Eh				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		PUSH	0001Eh				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		PUSH	Word Ptr DS:[0FED3h]		;
		MOV	AL,DS:[0FED2h]			;
		XOR	AH,AH				;Do a logical XOR
		PUSH	AX				;
		POP	AX				;Retrieve  value
		MOV	AH,00				;
		PUSH	AX				;Pushing low order byte
		POP	BX				;
		POP	AX				;
		SUB	AX,BX				;Sub integers
		PUSH	AX				;
		POP	Word Ptr DS:[0FED0h]		;
		PUSH	0001Fh				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		MOV	AL,DS:[0FECDh]			;
		XOR	AH,AH				;Do a logical XOR
		PUSH	AX				;
		POP	AX				;Retrieve  value
		MOV	AH,00				;
		PUSH	AX				;Pushing low order byte
		POP	BX				;Selector
		DEC	BX				;
		MOV	AX,0h				;
		CMP	BX,AX				;
		JA	FinCase				;
		MUL	BX,3				;
		CALL	0				;
		POP	AX				;
		ADD	08H				;
		ADD	AX,BX				;
		PUSH	AX				;
		RET					;
		JMP	LA5				;
		JMP	LB5				;
FinCase:							;
		PUSH	00020h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		PUSH	00000h				;
		POP	Word Ptr DS:[0FECEh]		;
		PUSH	00021h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		JMP	LE5				;
		PUSH	00022h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
LA5:							;
		PUSH	00023h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		PUSH	00001h				;
		POP	Word Ptr DS:[0FECEh]		;
		PUSH	00024h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		JMP	LE5				;
		PUSH	00025h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
LB5:							;
		PUSH	00026h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		PUSH	00002h				;
		POP	Word Ptr DS:[0FECEh]		;
		PUSH	00027h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
LE5:							;
		PUSH	00028h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		MOV	AL,DS:[0FECDh]			;
		XOR	AH,AH				;Do a logical XOR
		PUSH	AX				;
		PUSH	00001h				;
		POP	BX				;
		POP	AX				;
		ADD	AL,BL				;Adding bytes
		XOR	AH,AH				;Do a logical XOR
		PUSH	AX				;
		POP	AX				;
		XOR	AH,AH				;Do a logical XOR
		MOV	DS:[0FEBEh],AL			;
		PUSH	00029h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		CALL	TWICE				;
		PUSH	0002Ah				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		MOV	AL,DS:[0FEBEh]			;
		XOR	AH,AH				;Do a logical XOR
		PUSH	AX				;
		POP	AX				;Retrieve  value
		MOV	AH,00				;
		PUSH	AX				;Pushing low order byte
		POP	BX				;Selector
		DEC	BX				;
		MOV	AX,0h				;
		CMP	BX,AX				;
		JA	FinCase				;
		MUL	BX,6				;
		CALL	0				;
		POP	AX				;
		ADD	08H				;
		ADD	AX,BX				;
		PUSH	AX				;
		RET					;
		CALL	TWICE				;
		JMP	FinCase				;
		CALL	TWICE				;
		JMP	FinCase				;
FinCase:							;
		PUSH	0002Bh				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		PUSH	Word Ptr DS:[0FEC9h]		;
		PUSH	0000Ch				;
		PUSH	Word Ptr DS:[0FED6h]		;
		PUSH	00003h				;
		POP	BX				;
		POP	AX				;
		SUB	AX,BX				;Sub integers
		PUSH	AX				;
		POP	BX				;
		POP	AX				;
		MUL	BX				;Multiply AL by BL and store result in AX
		PUSH	AX				;
		POP	BX				;
		POP	AX				;
		ADD	AX,BX				;Adding bytes
		PUSH	AX				;
		POP	Word Ptr DS:[0FED6h]		;
		PUSH	0002Ch				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		PUSH	DS				;
		PUSH	0FCBEh				;
		PUSH	DS				;
		PUSH	00000h				;
		PUSH	00003h				;
		PUSH	000FFh				;
		INT	0EDh				;System function
		DW	00078h				;LeftString
		PUSH	DS				;
		PUSH	00000h				;
		PUSH	CS				;
		PUSH	00018h				;
		PUSH	DS				;
		PUSH	00100h				;
		PUSH	00002h				;
		PUSH	00003h				;
		PUSH	000FFh				;
		INT	0EDh				;System function
		DW	00088h				;MidString
		PUSH	DS				;
		PUSH	00100h				;
		PUSH	DS				;
		PUSH	00200h				;
		PUSH	000FFh				;
		INT	0EDh				;System function
		DW	0009Ch				;AddString
		PUSH	DS				;
		PUSH	00200h				;
		PUSH	DS				;
		PUSH	00300h				;
		PUSH	00001h				;
		PUSH	000FFh				;
		PUSH	00041h				;
		INT	0EDh				;System function
		DW	0008Ch				;FillString
		PUSH	DS				;
		PUSH	00300h				;
		PUSH	DS				;
		PUSH	00400h				;
		PUSH	000FFh				;
		INT	0EDh				;System function
		DW	0009Ch				;AddString
		PUSH	DS				;
		PUSH	00400h				;
		CLD					;
		MOV	DI,0FDBEh			;
		MOV	AX,DS				;
		MOV	ES,AX				;
		POP	SI				;
		POP	AX				;
		PUSH	DS				;
		MOV	DS,AX				;
		XOR	CX,CX				;
		DS:					;
		MOV	CL,DS:[SI]			;
		INC	CX				;
		REP	MOVSB				;
		POP	DS				;
		PUSH	0002Dh				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		PUSH	DS				;
		PUSH	0FDBEh				;
		POP	SI				;
		POP	ES				;
		ES:					;
		PUSH	Word PTR ES:[SI+00000h]		;
		POP	AX				;Retrieve integer value
		MOV	AH,0				;
		PUSH	AX				;
		POP	AX				;Retrieve  value
		MOV	AH,00				;
		PUSH	AX				;Pushing low order byte
		PUSH	DS				;
		PUSH	0FDBEh				;
		PUSH	CS				;
		PUSH	00020h				;
		INT	0EDh				;System function
		DW	00074h				;PosString
		PUSH	AX				;
		POP	AX				;Retrieve  value
		MOV	AH,00				;
		PUSH	AX				;Pushing low order byte
		POP	BX				;
		POP	AX				;
		ADD	AX,BX				;Adding bytes
		PUSH	AX				;
		POP	Word Ptr DS:[0FEE4h]		;
		PUSH	0002Eh				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		PUSH	DS				;
		PUSH	0FDBEh				;
		PUSH	DS				;
		PUSH	00100h				;
		PUSH	00002h				;
		PUSH	000FFh				;
		INT	0EDh				;System function
		DW	0007Ch				;RightString
		PUSH	DS				;
		PUSH	00100h				;
		PUSH	DS				;
		PUSH	00000h				;
		PUSH	000FFh				;
		INT	0EDh				;System function
		DW	00090h				;UpCaseString
		PUSH	DS				;
		PUSH	00000h				;
		PUSH	DS				;
		PUSH	0FCB8h				;
		PUSH	DS				;
		PUSH	00200h				;
		INT	0EDh				;System function
		DW	000B4h				;Real2Str
		PUSH	DS				;
		PUSH	00200h				;
		PUSH	DS				;
		PUSH	00300h				;
		PUSH	000FFh				;
		INT	0EDh				;System function
		DW	0009Ch				;AddString
		PUSH	DS				;
		PUSH	00300h				;
		CLD					;
		MOV	DI,0FCBEh			;
		MOV	AX,DS				;
		MOV	ES,AX				;
		POP	SI				;
		POP	AX				;
		PUSH	DS				;
		MOV	DS,AX				;
		XOR	CX,CX				;
		DS:					;
		MOV	CL,DS:[SI]			;
		INC	CX				;
		REP	MOVSB				;
		POP	DS				;
		PUSH	0002Fh				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		MOV	AL,DS:[0FEC7h]			;
		XOR	AH,AH				;Do a logical XOR
		PUSH	AX				;
		PUSH	00003h				;
		POP	BX				;
		POP	AX				;
		MUL	BL				;Multiply AL by BL and store result in AX
		PUSH	AX				;
		PUSH	00004h				;
		POP	BX				;
		POP	AX				;
		XOR	BH,BH				;Divisor byte
		XOR	DX,DX				;Do a logical XOR
		DIV	BX				;Divide AX by BX and store result in AX
		XOR	AH,AH				;Do a logical XOR
		PUSH	AX				;
		PUSH	0000Dh				;
		POP	BX				;
		POP	AX				;
		ADD	AL,BL				;Adding bytes
		XOR	AH,AH				;Do a logical XOR
		PUSH	AX				;
		POP	AX				;
		XOR	AH,AH				;Do a logical XOR
		MOV	DS:[0FCB7h],AL			;
		PUSH	00030h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		MOV	AL,04				;
		MOV	DS:[0FEFFh],AL			;
		PUSH	00031h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		MOV	AL,DS:[0FEFFh]			;
		XOR	AH,AH				;Do a logical XOR
		PUSH	AX				;
		PUSH	00002h				;
		PUSH	00009h				;
		INT	0EDh				;User function
		DW	00FA4h				;Locate
		PUSH	00032h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		MOV	AL,DS:[0FEFFh]			;
		XOR	AH,AH				;Do a logical XOR
		PUSH	AX				;
		PUSH	CS				;
		PUSH	00023h				;
		INT	0EDh				;User function
		DW	00FB8h				;Print
		MOV	AL,DS:[0FEFFh]			;
		XOR	AH,AH				;Do a logical XOR
		PUSH	AX				;
		PUSH	Word Ptr DS:[0FED0h]		;
		XOR	EAX,EAX				;EAX=0
		POP	AX				;Retrieve integer value
		PUSH	DWord EAX			;Store long
		PUSH	DS				;
		PUSH	00100h				;
		INT	0EDh				;System function
		DW	00118h				;LongToReal
		PUSH	DS				;
		PUSH	00100h				;
		PUSH	00000h				;
		PUSH	00000h				;
		PUSH	00020h				;
		PUSH	00000h				;
		PUSH	00001h				;
		PUSH	DS				;
		PUSH	00000h				;
		INT	0EDh				;System function
		DW	0011Ch				;RealFormat
		PUSH	DS				;
		PUSH	00000h				;
		INT	0EDh				;User function
		DW	00FB8h				;Print
		MOV	AL,DS:[0FEFFh]			;
		XOR	AH,AH				;Do a logical XOR
		PUSH	AX				;
		PUSH	CS				;
		PUSH	00026h				;
		INT	0EDh				;User function
		DW	00FB8h				;Print
		MOV	AL,DS:[0FEFFh]			;
		XOR	AH,AH				;Do a logical XOR
		PUSH	AX				;
		PUSH	DS				;
		PUSH	0FCB1h				;
		PUSH	00000h				;
		PUSH	00000h				;
		PUSH	00020h				;
		PUSH	00000h				;
		PUSH	00001h				;
		PUSH	DS				;
		PUSH	00106h				;
		INT	0EDh				;System function
		DW	0011Ch				;RealFormat
		PUSH	DS				;
		PUSH	00106h				;
		INT	0EDh				;User function
		DW	00FB8h				;Print
		PUSH	00033h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		MOV	AL,DS:[0FEFFh]			;
		XOR	AH,AH				;Do a logical XOR
		PUSH	AX				;
		PUSH	DS				;
		PUSH	0FDBEh				;
		INT	0EDh				;User function
		DW	00FB8h				;Print
		MOV	AL,DS:[0FEFFh]			;
		XOR	AH,AH				;Do a logical XOR
		PUSH	AX				;
		PUSH	0000Dh				;
		INT	0EDh				;User function
		DW	00FBCh				;Write char
		MOV	AL,DS:[0FEFFh]			;
		XOR	AH,AH				;Do a logical XOR
		PUSH	AX				;
		MOV	AL,DS:[0FCB7h]			;
		XOR	AH,AH				;Do a logical XOR
		PUSH	AX				;
		XOR	EAX,EAX				;EAX=0
		POP	AX				;Retrieve byte value
		MOV	AH,00				;
		PUSH	DWord EAX			;Store long
		PUSH	DS				;
		PUSH	00100h				;
		INT	0EDh				;System function
		DW	00118h				;LongToReal
		PUSH	DS				;
		PUSH	00100h				;
		PUSH	00000h				;
		PUSH	00000h				;
		PUSH	00020h				;
		PUSH	00000h				;
		PUSH	00001h				;
		PUSH	DS				;
		PUSH	00000h				;
		INT	0EDh				;System function
		DW	0011Ch				;RealFormat
		PUSH	DS				;
		PUSH	00000h				;
		INT	0EDh				;User function
		DW	00FB8h				;Print
		PUSH	00034h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		PUSH	DWord Ptr DS:[0FCA9h]		;
		PUSH	DWord 0000000Eh			;
		POP	EBX				;
		POP	EAX				;
		IMUL	EBX				;Multiply EAX by EBX and store result in EDX:EAX
		PUSH	EAX				;
		PUSH	DWord Ptr DS:[0FCADh]		;
		PUSH	DWord 00000007h			;
		POP	EBX				;
		POP	EAX				;
		IDIV	EBX				;Divide EAX by EBX and store result in EAX
		PUSH	DWord EAX			;
		POP	EBX				;
		POP	EAX				;
		SUB	EAX,EBX				;Sub long
		PUSH	EAX				;
		POP	DWord Ptr DS:[0FCADh]		;
		PUSH	00035h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		PUSH	00000h				;
		INT	0EDh				;System function
		DW	00028h				;Signal
		PUSH	00036h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		PUSH	00000h				;
		INT	0EDh				;System function
		DW	00018h				;Start Task
		PUSH	00037h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		PUSH	00000h				;
		INT	0EDh				;System function
		DW	0002Ch				;Wait Event
		PUSH	00038h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		PUSH	00000h				;
		INT	0EDh				;System function
		DW	0001Ch				;Process Suspend
		PUSH	00039h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		PUSH	00000h				;
		INT	0EDh				;System function
		DW	00020h				;Process Resume
		PUSH	0003Ah				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		PUSH	DS				;
		PUSH	0FCA3h				;
		PUSH	CS				;
		PUSH	0002Ah				;
		PUSH	DS				;
		PUSH	00000h				;
		INT	0EDh				;System function
		DW	000C4h				;MulReal
		PUSH	DS				;
		PUSH	00000h				;
		PUSH	CS				;
		PUSH	00030h				;
		PUSH	DS				;
		PUSH	00006h				;
		INT	0EDh				;System function
		DW	000BCh				;AddReal
		PUSH	DS				;
		PUSH	00006h				;
		CLD					;
		MOV	CX,6				;
		MOV	DI,0FED8h			;
		MOV	AX,DS				;
		MOV	ES,AX				;
		POP	SI				;
		POP	AX				;
		PUSH	DS				;
		MOV	DS,AX				;
		REP	MOVSB				;
		POP	DS				;
		PUSH	0003Bh				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		PUSH	00001h				;
		PUSH	04B00h				;
		PUSH	00001h				;
		PUSH	00008h				;
		PUSH	00001h				;
		PUSH	00000h				;
		INT	0EDh				;System function
		DW	0013Ch				;Config comm
		MOV	AL,01				;
		MOV	DS:[0FEFDh],AL			;
		PUSH	0003Ch				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		MOV	AL,DS:[0FEFDh]			;
		XOR	AH,AH				;Do a logical XOR
		PUSH	AX				;
		PUSH	DS				;
		PUSH	0FCBEh				;
		INT	0EDh				;User function
		DW	00FB8h				;Print
		MOV	AL,DS:[0FEFDh]			;
		XOR	AH,AH				;Do a logical XOR
		PUSH	AX				;
		PUSH	DWord Ptr DS:[0FC9Fh]		;
		PUSH	DS				;
		PUSH	00100h				;
		INT	0EDh				;System function
		DW	00118h				;LongToReal
		PUSH	DS				;
		PUSH	00100h				;
		PUSH	00000h				;
		PUSH	00000h				;
		PUSH	00020h				;
		PUSH	00000h				;
		PUSH	00001h				;
		PUSH	DS				;
		PUSH	00000h				;
		INT	0EDh				;System function
		DW	0011Ch				;RealFormat
		PUSH	DS				;
		PUSH	00000h				;
		INT	0EDh				;User function
		DW	00FB8h				;Print
		PUSH	0003Dh				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		MOV	AL,DS:[0FEFDh]			;
		XOR	AH,AH				;Do a logical XOR
		PUSH	AX				;
		INT	0EDh				;System function
		DW	00064h				;ResetCom
		PUSH	0003Eh				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		PUSH	0003Fh				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		JMP	Begin				;
		PUSH	00040h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
EndofFile:							;
		CODE	ENDS				;
		END					;
