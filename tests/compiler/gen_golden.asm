		CODE SEGMENT	WORD PUBLIC			;
		ASSUME	CS:CODE				;
		.386					;
		PUBLIC	MAIN				;
		Include 	MAIN.inc			;
MAIN:							;
		MOV	DS:[00FFAh],SP			;
		MOV	DS:[00FF8h],BP			;
Begin:							;
		MOV	DS:[$FF80+(Num-1)*2],Numero	;
		PUSH	01234h				;
		PUSH	Word Ptr DS:[00100h]		;
		POP	BX				;
		POP	AX				;
		ADD	AX,BX				;Adding bytes
		PUSH	AX				;
		PUSH	DWord FFFFFFFFh			;
		POP	EAX				;Retrieve long value
		PUSH	AX				;Pushing integer
		INT	0EDh				;System function
		DW	000BCh				;AddReal
		POP	SI				;
		POP	ES				;
		ES:					;
		MOV	AX,PTR ES:[SI+00004h]		;
		ES:					;
		MOV	DX,PTR ES:[SI+00006h]		;
		XCHG	AL,AH				;
		XCHG	DL,DH				;
		PUSH	AX				;
		PUSH	DX				;
		JMP	Begin				;
Début:							;
		CODE	ENDS				;
		END					;
