#include "ImagemFirmware.h"

#include <vector>

#include <wx/filename.h>

#include "Bootloader.h"
#include "LeitorIntelHex.h"
#include "LinhasImagem.h"
#include "MapaMemoria.h"
#include "ProvaPacote.h"
#include "SRecord.h"

namespace {

wxString NenhumPacote() { return wxString::FromUTF8("\nNenhum pacote foi gerado."); }

}  // namespace

ImagemFirmware::Formato ImagemFirmware::FormatoDe(const wxString& caminho) {
  // Only the last extension counts, in lower case: "APP.HEX" is Intel HEX, but "app.hex.bak" is
  // taken as S-records.
  const wxString extensao = wxFileName(caminho).GetExt().Lower();
  if (extensao == "hex") return INTEL_HEX;
  if (extensao == "bin") return BINARIO;
  return SRECORD;
}

bool ImagemFirmware::Converte(Formato formato, const std::string& conteudo,
                              uint32_t enderecoBinario, std::vector<wxString>* linhas,
                              wxString* erro) {
  MapaMemoria mapa;
  uint32_t inicio = enderecoBinario;
  if (formato == INTEL_HEX) {
    const LeitorIntelHex::Leitura leitura = LeitorIntelHex::Le(LinhasImagem::Separa(conteudo), &mapa);
    if (leitura.resultado != LeitorIntelHex::IHEX_OK) {
      *erro = LeitorIntelHex::Mensagem(leitura) + NenhumPacote();
      return false;
    }
    inicio = leitura.temInicio ? leitura.inicio : mapa.Primeiro();
  } else if (conteudo.empty()) {
    *erro = wxString::FromUTF8("A imagem está vazia.") + NenhumPacote();
    return false;
  } else if (mapa.Escreve(enderecoBinario, reinterpret_cast<const uint8_t*>(conteudo.data()),
                          conteudo.size()) != MapaMemoria::Escrita::MAPA_OK) {
    *erro = wxString::Format(wxString::FromUTF8("A imagem de %llu bytes a partir do endereço 0x%08X "
                                                "passa do endereço 0xFFFFFFFF."),
                             static_cast<unsigned long long>(conteudo.size()), enderecoBinario) +
            NenhumPacote();
    return false;
  }
  *linhas = SRecord::EscreveImagem(mapa, inicio);
  return true;
}

bool ImagemFirmware::ConverteSeReinicia(Bootloader* pacote, std::vector<wxString>* linhas,
                                        wxString* conversao) {
  const ProvaPacote::Resultado prova =
      ProvaPacote::Linhas(pacote->Conteudos(), ProvaPacote::Fim::QUALQUER);
  // A fault is left for the package's own proof to name.
  if (!prova.Provado() || prova.tipoFim == '7') return false;
  MapaMemoria mapa;
  uint32_t inicio = 0;
  std::string tipos;
  for (const wxString& linha : pacote->Conteudos()) {
    SRecord::Campos c;
    if (SRecord::Le(linha, &c) != SRecord::SREC_OK) continue;
    if (c.tipo >= '1' && c.tipo <= '3') {
      // Proved: no two records share an address, none runs past the end.
      mapa.Escreve(c.endereco, c.dados.data(), c.dados.size());
      if (tipos.find(c.tipo) == std::string::npos) tipos += c.tipo;
    }
    if (c.tipo == prova.tipoFim) inicio = c.endereco;
  }
  *linhas = SRecord::EscreveImagem(mapa, inicio);
  if (conversao != nullptr) {
    wxString de;
    for (char t : tipos) de += wxString::Format("S%c, ", t);
    *conversao = wxString::Format(wxString::FromUTF8("%sS%c convertidos em S3 e S7"), de,
                                  prova.tipoFim);
  }
  return true;
}

bool ImagemFirmware::Empacota(const wxString& caminho, uint32_t enderecoBinario, int modelo,
                              int hardware, int firmware, Bootloader* pacote, wxString* erro,
                              int* registros, wxString* conversao) {
  pacote->Descarta();
  if (conversao != nullptr) conversao->clear();
  std::string conteudo;
  // A read that fails names the file itself.
  if (!LinhasImagem::Le(caminho, &conteudo, erro)) return false;
  if (Monta(FormatoDe(caminho), conteudo, enderecoBinario, modelo, hardware, firmware, pacote,
            erro, registros, conversao)) {
    return true;
  }
  // The technician may have several images at hand: the refusal says which.
  *erro = caminho + ": " + *erro;
  return false;
}

bool ImagemFirmware::Monta(Formato formato, const std::string& conteudo, uint32_t enderecoBinario,
                           int modelo, int hardware, int firmware, Bootloader* pacote,
                           wxString* erro, int* registros, wxString* conversao) {
  std::vector<wxString> linhas;
  if (formato == SRECORD) {
    linhas = LinhasImagem::Separa(conteudo);
  } else if (!Converte(formato, conteudo, enderecoBinario, &linhas, erro)) {
    return false;
  }
  if (!pacote->CriarDeLinhas(linhas, modelo, hardware, firmware, erro)) return false;
  // An image for a small address space ends in S9 (16-bit) or S8 (24-bit),
  // which the bootloader restarts at: its data is rewritten as S3 records
  // with an S7 end, as for Intel HEX.
  if (formato == SRECORD && ConverteSeReinicia(pacote, &linhas, conversao) &&
      !pacote->CriarDeLinhas(linhas, modelo, hardware, firmware, erro)) {
    return false;
  }
  // The same proof whatever the format, the one the update makes: a
  // converted image passes it by construction, an S-record image only when
  // every record would.
  const ProvaPacote::Resultado prova = ProvaPacote::Prova(*pacote);
  if (!prova.Provado()) {
    *erro = ProvaPacote::RecusaImagem(prova) + NenhumPacote();
    pacote->Descarta();
    return false;
  }
  if (registros != nullptr) *registros = prova.registros;
  return true;
}
