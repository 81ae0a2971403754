#include "VelmoraProgram.h"

#include <Application.h>

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    return velmora::toolkit::qt::runProgram(argc, argv, velmora::app::velmoraProgram());
}
