/*
 * Turns a firmware image file into a checked package of S-records. The extension picks one of two
 * paths: an S-record image is built straight from its path, while Intel HEX and raw binary are
 * read whole, laid out in a memory map and written out again as S-record lines. Both paths meet at
 * the same final check, and a package that fails it is discarded.
 */
#include "ImagemFirmware.h"

#include <vector>

#include <wx/filename.h>

#include "Bootloader.h"
#include "LeitorIntelHex.h"
#include "LinhasImagem.h"
#include "MapaMemoria.h"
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
    // A lowest address exists here, because Le returns IHEX_OK only when the map is not empty.
    inicio = leitura.temInicio ? leitura.inicio : mapa.Primeiro();
  } else if (conteudo.empty()) {
    *erro = wxString::FromUTF8("A imagem está vazia.") + NenhumPacote();
    return false;
  } else if (mapa.Escreve(enderecoBinario, reinterpret_cast<const uint8_t*>(conteudo.data()),
                          conteudo.size()) != MapaMemoria::MAPA_OK) {
    *erro = wxString::Format(wxString::FromUTF8("A imagem de %llu bytes a partir do endereço 0x%08X "
                                                "passa do endereço 0xFFFFFFFF."),
                             static_cast<unsigned long long>(conteudo.size()), enderecoBinario) +
            NenhumPacote();
    return false;
  }
  *linhas = SRecord::EscreveImagem(mapa, inicio);
  return true;
}

bool ImagemFirmware::Empacota(const wxString& caminho, uint32_t enderecoBinario, int modelo,
                              int hardware, int firmware, Bootloader* pacote, wxString* erro,
                              int* registros) {
  // Emptied before anything can fail, so an unreadable or refused image cannot leave the previous
  // package behind.
  pacote->Descarta();
  const Formato formato = FormatoDe(caminho);
  std::string conteudo;
  std::vector<wxString> linhas;
  // The && chain stops at the first step that fails, so `*erro` keeps that step's message and no
  // package is built from partial lines.
  const bool criado =
      formato == SRECORD
          ? pacote->Criar(caminho, modelo, hardware, firmware, erro)
          : LinhasImagem::Le(caminho, &conteudo, erro) &&
                Converte(formato, conteudo, enderecoBinario, &linhas, erro) &&
                pacote->CriarDeLinhas(linhas, modelo, hardware, firmware, erro);
  if (!criado) return false;
  // The same check whatever the format: a converted image passes it by
  // construction, an S-record image is taken only when every record would.
  const SRecord::Verificacao verificacao = SRecord::VerificaPacote(*pacote);
  if (verificacao.resultado != SRecord::SREC_OK) {
    *erro = SRecord::Mensagem(verificacao) + NenhumPacote();
    pacote->Descarta();
    return false;
  }
  if (registros != nullptr) *registros = verificacao.registros;
  return true;
}
