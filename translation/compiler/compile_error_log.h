// The compile error log: the text of the errors of the last compile, kept in
// memory per process, and the last reported error number, which the compile
// functions return or test.
//
// Record forms (one line each):
//   "Error: N. File: F. Line: L. MESSAGE\n"   when the line index L is not 0
//   "Error: N. File: F. MESSAGE\n"            when it is 0 (first line of F)
#pragma once

#include <string>

namespace obc::compiler {

// Error number 0 starts a new, empty log. Any other number appends one record,
// unless `file_name` or `format` is null or no log has been started (or it
// was closed since). In every case `number` becomes the last reported error
// number. `format` and the arguments are as for printf.
[[gnu::format(printf, 4, 5)]] void ReportCompileError(int number, const char* file_name,
                                                      int line_index, const char* format, ...);

// The same with a message that is already formatted.
void ReportCompileErrorText(int number, const char* file_name, int line_index, const char* message);

int LastCompileErrorNumber();

// The log's text; empty when no log is open.
const std::string& CompileErrorLogText();

// Closes the log (later records are dropped until number 0 starts a new one)
// and releases the text handed out by ObcErrorEx_GetError.
void CloseCompileErrorLog();

// For ObcErrorEx_GetError: when the last reported number is not 0 and a log
// is open, a copy of its text owned by the log (valid until the next call of
// this function or until the log is closed); otherwise the log is closed and
// the result is null.
const char* CompileErrorLogForCaller();

}  // namespace obc::compiler
