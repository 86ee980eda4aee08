// The package builder's Intel HEX reader (LeitorIntelHex::Le) fed an
// arbitrary file, split into lines as the builder splits it, then its
// conversion into S-records and a package, as a technician builds one from a
// toolchain's .hex file.
//
// Invariants: a fault names a line that exists and carries its text (or no
// line, for a missing end record or an image without data); a read image has
// data, and its S-records (SRecord::EscreveImagem) are valid records, S3 ones
// of at most 16 data bytes in strictly increasing addresses, that hold
// exactly the bytes read, then one S7 record with the file's start address
// or its lowest address; those lines build a package the update sends whole;
// and the bytes written back as Intel HEX by an independent writer read
// again as the same bytes and start address.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Bootloader.h"
#include "LeitorIntelHex.h"
#include "LinhasImagem.h"
#include "MapaMemoria.h"
#include "ProvaPacote.h"
#include "SRecord.h"
#include "fuzz_support.h"

namespace {

using Regioes = std::map<uint32_t, std::vector<uint8_t>>;

unsigned Hex(const wxString& linha, size_t i) {
  return static_cast<unsigned>(std::stoul(linha.Mid(i, 2).ToStdString(), nullptr, 16));
}

// The bytes of the S3 records `linhas` hold, read independently of the code
// under test, checking each record's form on the way; the S7 record's
// address in `*inicio`.
Regioes DecodificaS3(const std::vector<wxString>& linhas, uint32_t* inicio) {
  Regioes regioes;
  uint64_t proximo = 0;
  for (size_t n = 0; n < linhas.size(); ++n) {
    const wxString& l = linhas[n];
    FUZZ_CHECK(SRecord::VerificaLinha(l) == SRecord::SREC_OK, "invalid record " + l.ToStdString());
    const bool ultima = n + 1 == linhas.size();
    FUZZ_CHECK(l.StartsWith(ultima ? "S7" : "S3"), "record out of place: " + l.ToStdString());
    const unsigned contagem = Hex(l, 2);
    uint32_t endereco = 0;
    for (size_t i = 0; i < 4; ++i) endereco = endereco << 8 | Hex(l, 4 + 2 * i);
    if (ultima) {
      FUZZ_CHECK(contagem == 5, "S7 with data: " + l.ToStdString());
      *inicio = endereco;
      break;
    }
    FUZZ_CHECK(contagem >= 6 && contagem <= 5 + 16, "S3 data not 1 to 16 bytes: " + l.ToStdString());
    FUZZ_CHECK(n == 0 || endereco >= proximo, "S3 addresses not increasing: " + l.ToStdString());
    std::vector<uint8_t>* regiao = nullptr;
    if (n > 0 && endereco == proximo) {
      regiao = &regioes.rbegin()->second;
    } else {
      regiao = &regioes[endereco];
    }
    for (unsigned i = 0; i + 5 < contagem; ++i)
      regiao->push_back(static_cast<uint8_t>(Hex(l, 12 + 2 * i)));
    proximo = uint64_t{endereco} + contagem - 5;
  }
  return regioes;
}

// One Intel HEX record, written here rather than by any code under test.
wxString Registro(uint8_t tipo, uint16_t offset, const std::vector<uint8_t>& dados) {
  std::vector<uint8_t> b = {static_cast<uint8_t>(dados.size()), static_cast<uint8_t>(offset >> 8),
                            static_cast<uint8_t>(offset), tipo};
  b.insert(b.end(), dados.begin(), dados.end());
  unsigned soma = 0;
  for (uint8_t x : b) soma += x;
  b.push_back(static_cast<uint8_t>(-soma));
  wxString linha = ":";
  for (uint8_t x : b) linha += wxString::Format("%02X", x);
  return linha;
}

// `regioes` and the start address as Intel HEX: an 04 record at every 64
// KiB, data records of at most 16 bytes that never cross one, a 05 record.
std::vector<wxString> EscreveIntelHex(const Regioes& regioes, const LeitorIntelHex::Leitura& leitura) {
  std::vector<wxString> linhas;
  for (const auto& [primeiro, bytes] : regioes) {
    for (size_t i = 0; i < bytes.size();) {
      const uint32_t endereco = static_cast<uint32_t>(primeiro + i);
      const size_t n = std::min<size_t>({16, bytes.size() - i, 0x10000 - (endereco & 0xFFFF)});
      linhas.push_back(Registro(
          0x04, 0, {static_cast<uint8_t>(endereco >> 24), static_cast<uint8_t>(endereco >> 16)}));
      linhas.push_back(Registro(0x00, static_cast<uint16_t>(endereco),
                                std::vector<uint8_t>(bytes.begin() + i, bytes.begin() + i + n)));
      i += n;
    }
  }
  if (leitura.temInicio) {
    const uint32_t s = leitura.inicio;
    linhas.push_back(Registro(0x05, 0, {static_cast<uint8_t>(s >> 24), static_cast<uint8_t>(s >> 16),
                                        static_cast<uint8_t>(s >> 8), static_cast<uint8_t>(s)}));
  }
  linhas.push_back(Registro(0x01, 0, {}));
  return linhas;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  const std::vector<wxString> linhas =
      LinhasImagem::Separa(std::string(reinterpret_cast<const char*>(dados), tamanho));
  MapaMemoria mapa;
  const LeitorIntelHex::Leitura leitura = LeitorIntelHex::Le(linhas, &mapa);
  const int r = leitura.resultado;
  FUZZ_CHECK(r <= LeitorIntelHex::IHEX_OK && r >= LeitorIntelHex::IHEX_SEM_DADOS,
             "result " + std::to_string(r));
  const bool daImagem = r == LeitorIntelHex::IHEX_OK || r == LeitorIntelHex::IHEX_SEM_FIM ||
                        r == LeitorIntelHex::IHEX_SEM_DADOS;
  if (daImagem) {
    FUZZ_CHECK(leitura.linha == 0 && leitura.texto.empty(),
               "a line named for result " + std::to_string(r));
  } else {
    FUZZ_CHECK(leitura.linha >= 1 && static_cast<size_t>(leitura.linha) <= linhas.size(),
               "line " + std::to_string(leitura.linha) + " of " + std::to_string(linhas.size()));
    FUZZ_CHECK(leitura.texto == linhas[leitura.linha - 1], "the fault's text is not its line's");
  }
  FUZZ_CHECK(!LeitorIntelHex::Mensagem(leitura).empty() || r == LeitorIntelHex::IHEX_OK,
             "a fault without words");
  if (r != LeitorIntelHex::IHEX_OK) return 0;
  FUZZ_CHECK(!mapa.Vazio(), "an image read without data");

  const uint32_t esperado = leitura.temInicio ? leitura.inicio : mapa.Primeiro();
  const std::vector<wxString> srec = SRecord::EscreveImagem(mapa, esperado);
  uint32_t inicio = ~esperado;
  FUZZ_CHECK(DecodificaS3(srec, &inicio) == mapa.Regioes(), "the S3 records hold other bytes");
  FUZZ_CHECK(inicio == esperado, "S7 address");

  Bootloader pacote;
  wxString erro;
  FUZZ_CHECK(pacote.CriarDeLinhas(srec, 5, 2, 14, &erro), "package refused: " + erro.ToStdString());
  const ProvaPacote::Resultado v = ProvaPacote::Prova(pacote);
  FUZZ_CHECK(v.Provado() && v.registros == static_cast<int>(srec.size()),
             "the package's proof: " + ProvaPacote::RecusaImagem(v).ToStdString());

  MapaMemoria copia;
  const LeitorIntelHex::Leitura outra =
      LeitorIntelHex::Le(EscreveIntelHex(mapa.Regioes(), leitura), &copia);
  FUZZ_CHECK(outra.resultado == LeitorIntelHex::IHEX_OK,
             "written back: " + LeitorIntelHex::Mensagem(outra).ToStdString());
  FUZZ_CHECK(copia.Regioes() == mapa.Regioes(), "written back: other bytes");
  FUZZ_CHECK(outra.temInicio == leitura.temInicio && outra.inicio == leitura.inicio,
             "written back: other start address");
  return 0;
}
