// A small assembler for the Mirel engine's compiled script lump (BEHAVIOR):
// it turns a text of scripts, instructions, labels and strings into the
// lump's bytes. It serves the sample IWAD and the tests, which need script
// lumps without a script compiler.
//
// Source text, one statement per line; ';' starts a comment (outside
// quotes):
//   script N [open] [args K]   starts script N (open: runs when the level
//                              starts); K arguments, 0 to 3
//   name:                      a label: the offset of what follows
//   MNEMONIC operand...        one instruction; the mnemonic is the
//                              instruction's name in lower case ("pushnumber",
//                              "lspec2direct", "goto", "delaydirect", ...)
//   word N                     one raw 32-bit word (for malformed code)
// An operand is a number (decimal, 0x hexadecimal, optional '-'), a label
// name (its lump offset) or a quoted string (its index in the string table;
// equal strings share an entry).
//
// Lump layout: "ACS\0", the directory offset, the code of the scripts in
// order, the strings, then the directory: script count, per script its
// number (plus 1000 when open), code offset and argument count, string
// count and string offsets.
#pragma once

#include <stdexcept>
#include <string>

// Thrown for a source error; the message names the line.
struct acs_asm_error : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

std::string AssembleBehavior(const std::string &source);

// Operand count of an instruction by mnemonic, or -1 for an unknown one.
int AcsOperandCount(const std::string &mnemonic);
