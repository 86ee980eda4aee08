// The history's values as text: the UTC instants and the dates a technician
// types, the ids that keep an action once on a server, the JSON text of what
// was asked, and the three forms `zqx historico` prints.
#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "AcaoHistorico.h"
#include "ConteudoAcao.h"
#include "DataUtc.h"
#include "IdentificadorAcao.h"
#include "SaidaHistorico.h"
#include "TextoJson.h"
#include "Utf8Reversivel.h"

namespace {

using Relogio = std::chrono::system_clock;

TEST(DataUtc, IsoEmUtcComMilissegundos) {
  // The instant before 1970 checks rounding: -1 ms must go down to second 59 with 999 ms, not
  // toward zero, which would give a negative fraction. 951782400123 falls on the leap day of 2000,
  // a century year that has one because 400 divides it.
  const struct {
    long long milissegundos;
    const char* texto;
  } casos[] = {
      {0, "1970-01-01T00:00:00.000Z"},
      {-1, "1969-12-31T23:59:59.999Z"},
      {951782400123, "2000-02-29T00:00:00.123Z"},
      {1709813103456, "2024-03-07T12:05:03.456Z"},
      {4102444799999, "2099-12-31T23:59:59.999Z"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(DataUtc::Iso(Relogio::time_point(std::chrono::milliseconds(c.milissegundos))),
              c.texto)
        << c.milissegundos;
  }
}

// `fim` is the first instant after what was typed, to be used as an exclusive limit, and the span
// is as wide as the last unit given: a day, a minute or a second. 23:59 on 2024-02-29 thus ends at
// midnight of March 1. An offset is subtracted to reach UTC: 01:00+05:30 becomes 19:30 of the day
// before.
TEST(DataUtc, DataDigitadaViraOPrimeiroEOUltimoInstante) {
  const struct {
    const char* texto;
    // `inicio` and `fim` are null together: the null in `inicio` alone decides whether a refusal
    // is expected.
    const char* inicio;  // null: refused
    const char* fim;
  } casos[] = {
      {"2026-03-07", "2026-03-07T00:00:00.000Z", "2026-03-08T00:00:00.000Z"},
      {"2024-02-29T23:59", "2024-02-29T23:59:00.000Z", "2024-03-01T00:00:00.000Z"},
      {"2025-12-31 23:59:59Z", "2025-12-31T23:59:59.000Z", "2026-01-01T00:00:00.000Z"},
      {"2026-03-07T08:15:00", "2026-03-07T08:15:00.000Z", "2026-03-07T08:15:01.000Z"},
      // A local time with its offset: Brasília's midnight is 03:00 in UTC.
      {"2027-01-03T00:00-03:00", "2027-01-03T03:00:00.000Z", "2027-01-03T03:01:00.000Z"},
      {"2027-01-03T23:30:15-0300", "2027-01-04T02:30:15.000Z", "2027-01-04T02:30:16.000Z"},
      {"2027-01-03 01:00+05:30", "2027-01-02T19:30:00.000Z", "2027-01-02T19:31:00.000Z"},
      {"2027-01-03T00:00-24:00", nullptr, nullptr},
      {"2027-01-03T00:00-03", nullptr, nullptr},
      {"2027-01-03-03:00", nullptr, nullptr},
      {"2025-02-29", nullptr, nullptr},
      {"2026-04-31", nullptr, nullptr},
      {"2026-13-01", nullptr, nullptr},
      {"2026-03-07T24:00", nullptr, nullptr},
      {"2026-03-07T12:60", nullptr, nullptr},
      {"2026-3-7", nullptr, nullptr},
      {"07/03/2026", nullptr, nullptr},
      {"2026-03-07T12", nullptr, nullptr},
      {"2026-03-07x12:00", nullptr, nullptr},
      {"2026-03-07T12:00:00.5", nullptr, nullptr},
      {"", nullptr, nullptr},
  };
  for (const auto& c : casos) {
    // The marker shows that a refused text leaves both outputs unwritten, so a caller's earlier
    // values survive a typing error.
    std::string inicio = "intacto", fim = "intacto";
    EXPECT_EQ(DataUtc::Le(c.texto, &inicio, &fim), c.inicio != nullptr) << c.texto;
    EXPECT_EQ(inicio, c.inicio ? c.inicio : "intacto") << c.texto;
    EXPECT_EQ(fim, c.fim ? c.fim : "intacto") << c.texto;
  }
}

TEST(IdentificadorAcao, UuidAleatorioSemRepeticao) {
  // The fixed 4 is the version digit of a random UUID, and [89ab] holds the two variant bits. Only
  // lower-case digits pass.
  const std::regex forma("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::set<std::string> vistos;
  for (int i = 0; i < 10000; ++i) {
    const std::string id = IdentificadorAcao::Novo();
    ASSERT_TRUE(std::regex_match(id, forma)) << id;
    // `insert` reports false in `second` when the id was already in the set, which is how a repeat
    // among the 10000 is found.
    ASSERT_TRUE(vistos.insert(id).second) << "repeated " << id;
  }
}

// A user's bytes as the history keeps them: valid UTF-8 that gives every
// byte back, whatever the bytes.
TEST(Utf8Reversivel, EscapadoLegivelEDeVoltaOsMesmosBytes) {
  // A byte that is not part of valid UTF-8 becomes a backslash, x and two hex digits. A backslash
  // already followed by that pattern is itself written as \x5C, or reading back would take the
  // user's \x86 for one byte. Other backslashes stay: one before byte E7 gives two in a row, and
  // the first, not followed by x, is read as plain text.
  const struct {
    const char* caso;
    std::string bytes;
    std::string escrito;
  } casos[] = {
      {"UTF-8 as it is", "/dev/serial/by-id/usb-Açaí_2", "/dev/serial/by-id/usb-Açaí_2"},
      {"Latin-1 bytes", "/dev/porta-\xFF-\xE9", "/dev/porta-\\xFF-\\xE9"},
      {"a sequence cut short", "fw\xC3", "fw\\xC3"},
      {"a surrogate's bytes", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
      {"Windows paths: a backslash changes only before x and two digits", "C:\\pasta\\x86\\fw.zqx \\\\srv\\xis",
       "C:\\pasta\\x5Cx86\\fw.zqx \\\\srv\\xis"},
      {"a name that looks escaped", "\\xFF", "\\x5CxFF"},
      {"a backslash before a Latin-1 byte", "\\\xE7", "\\\\xE7"},
      {"a lone backslash at the end", "pasta\\", "pasta\\"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    EXPECT_EQ(Utf8Reversivel::Escapa(c.bytes), c.escrito);
    // `Intacto` must be true exactly when escaping changes nothing, here for the valid UTF-8 path
    // and the lone backslash at the end.
    EXPECT_EQ(Utf8Reversivel::Intacto(c.bytes), c.bytes == c.escrito);
    EXPECT_EQ(Utf8Reversivel::Recupera(c.escrito), c.bytes);
  }
}

TEST(TextoJson, UmaLinhaTextoInvalidoEscapadoLidoDeVolta) {
  // A Latin-1 "ç" (0xE7) is no UTF-8: it is written escaped instead of
  // failing or being replaced, in a member's name too, and read back whole.
  const nlohmann::ordered_json objeto = {
      {"b", "a\xE7o"}, {"a", "linha\nnova"}, {"n", 0.1}, {"arquivos", {"x\xFF.zqx"}}, {"\xE9", 1}};
  // Two layers of escaping meet here. Byte E7 first becomes the text \xE7, and JSON then doubles
  // its backslash, which takes four in the C++ literal. The newline is valid UTF-8, so only JSON
  // escapes it. Members keep the order they were inserted in.
  const std::string texto = TextoJson::De(objeto);
  EXPECT_EQ(texto,
            "{\"b\":\"a\\\\xE7o\",\"a\":\"linha\\nnova\",\"n\":0.1,\"arquivos\":[\"x\\\\xFF.zqx\"],"
            "\"\\\\xE9\":1}");
  // Equality with the original, raw bytes included, shows that reading undoes both layers, in
  // names as well as in values.
  EXPECT_EQ(TextoJson::Le(texto), objeto);
  EXPECT_EQ(TextoJson::Le("{\"x\":[1,2]}"), nlohmann::ordered_json({{"x", {1, 2}}}));
  // Text that is not JSON comes back whole as a JSON string instead of an error, and empty text as
  // null.
  EXPECT_EQ(TextoJson::Le("escrito à mão"), nlohmann::ordered_json("escrito à mão"));
  EXPECT_TRUE(TextoJson::Le("").is_null());
}

// A flash that changed the firmware and a setting the device refused.
std::vector<AcaoHistorico> Acoes() {
  // The text, JSON and CSV tests below compare these two actions literally, so a changed value
  // here must be changed in their expected outputs too.
  AcaoHistorico flash(AcaoHistorico::FLASH, "/dev/ttyUSB0");
  flash.id = "id-1";
  flash.estacao = "bancada, 2";
  flash.programa = "zqx-monitor";
  flash.inicio = "2026-03-07T12:00:00.000Z";
  flash.antes.modelo = 5;
  flash.antes.hardware = 2;
  flash.antes.firmware = 14;
  flash.antes.serie = "SN1";
  // Copied from `antes` so that the firmware is the only difference, and the text form therefore
  // reports just "firmware 14 → 15".
  AcaoHistorico::Identidade depois = flash.antes;
  depois.firmware = 15;
  flash.Depois(depois);
  flash.pedido = {{"pacote", "fw \"novo\".zqx"}, {"semHabilitar", false}};
  // A message given with code 0 must not be kept: the JSON test expects null and the CSV test an
  // empty cell.
  flash.Conclui(0, "não fica");
  flash.duracaoMs = 93000;

  // Neither `antes` nor `Depois` is filled in, as for a device that was never identified. The
  // outputs then show "-" for the serial number, null for both identities and eight empty CSV
  // cells.
  AcaoHistorico ajuste(AcaoHistorico::SET, "/dev/ttyUSB0");
  ajuste.id = "id-2";
  ajuste.estacao = "bancada";
  ajuste.programa = "zqx";
  ajuste.inicio = "2026-03-07T12:02:00.000Z";
  ajuste.pedido = {{"ajuste", "subtensao-120"}, {"valor", "50"}};
  ajuste.Conclui(1, "o dispositivo não aceitou SUBTENSÃO EM 120V = 50: mantém 100");
  ajuste.duracaoMs = 612;
  return {flash, ajuste};
}

// A store that keeps an object's members in its own order (PostgreSQL's
// jsonb: shorter names first) gives the same line as the file that kept the
// builder's order.
TEST(SaidaHistorico, PedidoNaOrdemDoConstrutorQualquerQueSejaADoBanco) {
  using C = ConteudoAcao;
  const struct {
    const char* comando;
    nlohmann::ordered_json pedido;
  } casos[] = {
      {AcaoHistorico::SET, C::PedidoAjuste("subtensao-120", "90")},
      {AcaoHistorico::FLASH, C::PedidoAtualizacao("fw.zqx", nullptr, true, "A1B2")},
      {AcaoHistorico::PACOTE, C::PedidoPacote("fw.s19", 5, 2, 15, "fw.zqx")},
      {AcaoHistorico::RUN, C::PedidoScript("teste.xml", true)},
      {AcaoHistorico::PERFIL, C::PedidoPerfil("aplicar", "linha3.zqxperfil")},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.comando);
    AcaoHistorico acao(caso.comando, "/dev/ttyUSB0");
    acao.pedido = caso.pedido;
    // Index 5 of `Campos` is the request as name=value pairs; index 6, used further down, is the
    // result.
    const std::string doArquivo = SaidaHistorico::Campos(acao)[5];
    nlohmann::ordered_json invertido = nlohmann::ordered_json::object();
    // Reverses the members: each turn starts an object with the current one and appends those
    // gathered so far. From a, b, c it makes a, then b a, then c b a. `ordered_json` is needed
    // throughout, since plain `json` would sort the names.
    for (auto m = caso.pedido.items().begin(); m != caso.pedido.items().end(); ++m) {
      nlohmann::ordered_json antes = nlohmann::ordered_json::object();
      antes[m.key()] = m.value();
      antes.update(invertido);
      invertido = antes;
    }
    // Guards the comparison below, which would prove nothing if the reversal had left the text as
    // it was. A request with a single member would fail here, so a new case needs two or more.
    ASSERT_NE(TextoJson::De(invertido), TextoJson::De(caso.pedido));
    acao.pedido = invertido;
    EXPECT_EQ(SaidaHistorico::Campos(acao)[5], doArquivo);
  }
  // A member no builder writes comes after the builder's, as it came.
  AcaoHistorico ajuste(AcaoHistorico::SET, "/dev/ttyUSB0");
  // Both known members are out of order, with the unknown one between them: `ajuste` and `valor`
  // must be put back in front and `novo` moved to the end.
  ajuste.pedido = {{"valor", "90"}, {"novo", 1}, {"ajuste", "subtensao-120"}};
  EXPECT_EQ(SaidaHistorico::Campos(ajuste)[5], "ajuste=subtensao-120 valor=90 novo=1");
}

TEST(SaidaHistorico, TextoUmaLinhaPorAcao) {
  // Two spaces separate the fields because a field may hold single spaces or commas, as the
  // station "bancada, 2" does. A failure shows its code before the message.
  EXPECT_EQ(SaidaHistorico::Texto(Acoes()),
            "2026-03-07T12:00:00.000Z  bancada, 2  zqx-monitor  flash  SN1  "
            "pacote=fw \"novo\".zqx semHabilitar=false  ok  firmware 14 → 15\n"
            "2026-03-07T12:02:00.000Z  bancada  zqx  set  -  ajuste=subtensao-120 valor=50  "
            "falha 1: o dispositivo não aceitou SUBTENSÃO EM 120V = 50: mantém 100\n");
  EXPECT_EQ(SaidaHistorico::Texto({}), "");
  // A sentence of several lines, with a blank one between, stays one row.
  AcaoHistorico partida = Acoes()[1];
  // The blank line gives two newlines in a row, which must become one space, and the final newline
  // must leave nothing behind.
  partida.mensagem = "A atualização foi interrompida.\n\nA janela foi fechada.\n";
  EXPECT_EQ(SaidaHistorico::Campos(partida)[6],
            "falha 1: A atualização foi interrompida. A janela foi fechada.");
  const std::string linha = SaidaHistorico::Texto({partida});
  // The one newline left is the row's own ending.
  EXPECT_EQ(std::count(linha.begin(), linha.end(), '\n'), 1) << linha;
  // A setting without a value reads as zqx set takes it.
  AcaoHistorico reset = Acoes()[1];
  reset.pedido = ConteudoAcao::PedidoAjuste("reset", "");
  EXPECT_EQ(SaidaHistorico::Campos(reset)[5], "ajuste=reset");
}

TEST(SaidaHistorico, JsonUmObjetoPorAcao) {
  // `parse` throws on malformed text, which fails the test before any member is looked at.
  const nlohmann::json lista = nlohmann::json::parse(SaidaHistorico::Json(Acoes()));
  ASSERT_EQ(lista.size(), 2u);
  EXPECT_EQ(lista[0]["versao"], 1);
  EXPECT_EQ(lista[0]["depois"]["versaoFirmware"], 15);
  EXPECT_EQ(lista[0]["mensagem"], nullptr) << "a message only for a failure";
  EXPECT_EQ(lista[1]["resultado"], "falha");
  // An identity that was never read is null, not an object of zeros, so a reader can tell unknown
  // from a real zero.
  EXPECT_EQ(lista[1]["antes"], nullptr);
  EXPECT_EQ(lista[1]["depois"], nullptr);
  // No actions still give a valid document, an empty array, where the text form gives an empty
  // string.
  EXPECT_EQ(nlohmann::json::parse(SaidaHistorico::Json({})), nlohmann::json::array());
}

TEST(SaidaHistorico, CsvComCabecalhoEAspas) {
  const std::string csv = SaidaHistorico::Csv(Acoes());
  // The first three bytes are the UTF-8 byte order mark, by which a spreadsheet recognises the
  // encoding. Rows end in CR LF, the header included.
  const std::string cabecalho =
      "\xEF\xBB\xBFid,estacao,programa,comando,porta,serie,modelo,hardware,firmware,serie_depois,"
      "modelo_depois,hardware_depois,firmware_depois,pedido,confirmado,resultado,codigo,"
      "mensagem,inicio,duracao_ms,sequencia\r\n";
  ASSERT_EQ(csv.substr(0, cabecalho.size()), cabecalho);
  // The request is JSON inside a CSV cell: the cell is quoted because it holds commas and quotes,
  // and every inner quote is doubled. A quote that JSON had already escaped keeps its backslash
  // and is doubled as well, as around "novo". The station is quoted for its comma alone.
  EXPECT_EQ(csv.substr(cabecalho.size()),
            "id-1,\"bancada, 2\",zqx-monitor,flash,/dev/ttyUSB0,SN1,5,2,14,SN1,5,2,15,"
            "\"{\"\"pacote\"\":\"\"fw \\\"\"novo\\\"\".zqx\"\",\"\"semHabilitar\"\":false}\",,ok,0,,"
            "2026-03-07T12:00:00.000Z,93000,0\r\n"
            "id-2,bancada,zqx,set,/dev/ttyUSB0,,,,,,,,,"
            "\"{\"\"ajuste\"\":\"\"subtensao-120\"\",\"\"valor\"\":\"\"50\"\"}\",,falha,1,"
            "o dispositivo não aceitou SUBTENSÃO EM 120V = 50: mantém 100,"
            "2026-03-07T12:02:00.000Z,612,0\r\n");
}

// A spreadsheet set to Portuguese: ";" between fields, so a comma is plain
// text and a semicolon is quoted; a cell that would be a formula is made
// text.
TEST(SaidaHistorico, CsvParaPlanilhaSemFormulas) {
  // A cell starting with =, +, - or @ gets an apostrophe in front. Quoting comes after that and
  // only where needed: +55 becomes '+55 without quotes, while the HYPERLINK cell is quoted for its
  // inner quotes, with the apostrophe inside them.
  const struct {
    const char* porta;
    const char* celula;
  } casos[] = {
      {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
      {"+55", "'+55"},
      {"-1+2", "'-1+2"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"a;b", "\"a;b\""},
      {"a,b", "a,b"},
      {"/dev/ttyUSB0", "/dev/ttyUSB0"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.porta);
    AcaoHistorico acao;
    acao.id = "id";
    acao.porta = c.porta;
    const std::string csv = SaidaHistorico::Csv({acao}, ';');
    // `porta` is the fifth column and the three between it and `id` are empty, hence four
    // separators. The closing one makes the whole cell count, so extra characters after it would
    // fail.
    const std::string inicio = "id;;;;" + std::string(c.celula) + ";";
    // Starts after the first CR LF, which ends the header.
    EXPECT_EQ(csv.substr(csv.find("\r\n") + 2, inicio.size()), inicio) << csv;
  }
  // With no actions the header is still written, and with the chosen separator.
  const std::string cabecalho = "\xEF\xBB\xBF" "id;estacao;programa;";
  EXPECT_EQ(SaidaHistorico::Csv({}, ';').substr(0, cabecalho.size()), cabecalho);
}

}  // namespace
