// What `zqx ports` prints: a table for a person, lined up by characters (a
// description holds accented letters), and JSON for a script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PortasSeriais.h"

namespace {

// Covers no stable name, one and two, plus an empty description and one with accented letters.
// Both the table and the JSON are checked against it.
const std::vector<PortaSerial> kPortas = {
    {"/dev/ttyS0", "UART 16550A, driver serial", {}},
    {"/dev/ttyUSB0", "FTDI FT232R USB UART, nº de série A50285BI, driver ftdi_sio",
     {"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"}},
    {"/dev/ttyUSB1", "", {"/dev/serial/by-id/a", "/dev/serial/by-id/b"}},
};

TEST(PortasSeriais, TabelaEmColunas) {
  // Each column is as wide as its longest entry plus two blanks: `/dev/ttyUSB0` has 12 characters,
  // so descriptions start after 14. The empty description is still padded, to keep its stable
  // names in their column, while a row without such names ends with no trailing blanks.
  EXPECT_EQ(PortasSeriais::Texto(kPortas),
            "PORTA         DESCRIÇÃO                                                    NOME ESTÁVEL\n"
            "/dev/ttyS0    UART 16550A, driver serial\n"
            "/dev/ttyUSB0  FTDI FT232R USB UART, nº de série A50285BI, driver ftdi_sio  "
            "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0\n"
            "/dev/ttyUSB1                                                               "
            "/dev/serial/by-id/a  /dev/serial/by-id/b\n");
  // Windows: no stable names, no such column.
  EXPECT_EQ(PortasSeriais::Texto({{"COM1", "Communications Port (COM1)", {}},
                                  {"\\\\.\\COM10", "USB Serial Port (COM10), FTDI", {}}}),
            "PORTA      DESCRIÇÃO\n"
            "COM1       Communications Port (COM1)\n"
            "\\\\.\\COM10  USB Serial Port (COM10), FTDI\n");
  // With no ports a sentence replaces the table, heading included.
  EXPECT_EQ(PortasSeriais::Texto({}), "Nenhuma porta serial encontrada.\n");
}

TEST(PortasSeriais, JsonParaScripts) {
  // Each port keeps the same three keys, with an empty text or list where there is nothing, so a
  // script needn't test whether a key exists.
  EXPECT_EQ(PortasSeriais::Json(kPortas),
            "[{\"porta\":\"/dev/ttyS0\",\"descricao\":\"UART 16550A, driver serial\","
            "\"nomesEstaveis\":[]},"
            "{\"porta\":\"/dev/ttyUSB0\",\"descricao\":\"FTDI FT232R USB UART, nº de série "
            "A50285BI, driver ftdi_sio\",\"nomesEstaveis\":[\"/dev/serial/by-id/"
            "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0\"]},"
            "{\"porta\":\"/dev/ttyUSB1\",\"descricao\":\"\",\"nomesEstaveis\":"
            "[\"/dev/serial/by-id/a\",\"/dev/serial/by-id/b\"]}]\n");
  // Windows names keep their backslashes, escaped.
  EXPECT_EQ(PortasSeriais::Json({{"\\\\.\\COM12", "\\Device\\Serial11", {}}}),
            "[{\"porta\":\"\\\\\\\\.\\\\COM12\",\"descricao\":\"\\\\Device\\\\Serial11\","
            "\"nomesEstaveis\":[]}]\n");
  // Still a valid JSON array, unlike the sentence the table gives for the same empty list.
  EXPECT_EQ(PortasSeriais::Json({}), "[]\n");
}

}  // namespace
