#pragma once
// The translation rules: one function per rule of the source language, each
// appending the controller-language text of what it reads to its target list.
// They read the one scanner(), the global tables, and stop through reportError.

#include "translator/frontend/char_list.h"

namespace pelorin {

// Program frame and declarations.
void r_prog(CharList& target);
void r_decl(CharList& target);
void r_const(CharList& target);
void r_var(CharList& target);
void r_point(CharList& target);
void readVariableName(CharList& target);
void readSubroutineName(CharList& target);
void readCoordinate(CharList& target);
void emitStaticCounters(CharList& target);

// Subroutine definitions.
void r_subr(CharList& target);

// Expressions and conditions.
void r_espr(CharList& target);
void r_Comparazione(CharList& target);

// Statements.
void r_statement(CharList& target);
void r_Assignment(CharList& target);
void r_Call(CharList& target);
void r_Label(CharList& target);
void r_commento(CharList& target);

// Control structures.
void r_Block(CharList& target);
void r_IF(CharList& target);
void r_For(CharList& target);
void r_Statement(CharList& init, CharList& control, CharList& start);
void r_For2(CharList& step);
void r_Step(CharList& body);

// Robot commands.
void r_Command(CharList& target);
void r_Grasp(CharList& target);
void r_release(CharList& target);
void r_Moveto(CharList& target);
void r_DMoveto(CharList& target);
void r_Goto(CharList& target);
void Delay(CharList& target);
void Linear(CharList& target);
void Speed(CharList& target);
void SetPort(CharList& target);
void r_WaitPort(CharList& target);

}  // namespace pelorin
