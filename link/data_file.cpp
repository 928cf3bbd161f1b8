#include "link/data_file.h"

#include <string>

#include "link/error_texts.h"
#include "link/number_format.h"

namespace varlink {

int DataFileWriter::create() {
    auto error = file_.create();
    return error.failed() ? fileErrorNumber(error) : 0;
}

int DataFileWriter::writeValue(float value) {
    auto error = file_.write(formatReal(value) + " \r\n");
    return error.failed() ? fileErrorNumber(error) : 0;
}

int DataFileWriter::finish() {
    if (!file_.isOpen()) return 0;
    auto error = file_.write("\x1A");
    if (!error.failed()) error = file_.commit();
    file_.discard();
    return error.failed() ? fileErrorNumber(error) : 0;
}

}  // namespace varlink
