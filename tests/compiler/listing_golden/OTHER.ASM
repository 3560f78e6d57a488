		CODE SEGMENT	WORD PUBLIC			;
		ASSUME	CS:CODE				;
		.386					;
		PUBLIC	OTHER				;
		Include 	OTHER.inc			;
OTHER:							;
		MOV	DS:[0FEEBh],SP			;
		MOV	DS:[0FEE9h],BP			;
Begin:							;
		PUSH	00002h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		PUSH	00000h				;
		INT	0EDh				;System function
		DW	0002Ch				;Wait Event
		PUSH	00003h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		PUSH	00001h				;
		INT	0EDh				;System function
		DW	00028h				;Signal
		PUSH	00004h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		PUSH	00001h				;
		INT	0EDh				;System function
		DW	00018h				;Start Task
		PUSH	00005h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
		JMP	Begin				;
		PUSH	00006h				;
		INT	0EDh				;User function
		DW	01158h				;Debug
EndofFile:							;
		CODE	ENDS				;
		END					;
